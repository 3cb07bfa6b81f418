"""A director that is inside the engine when the run ends: it loads a model
from the named pipe "slow.osgt", which nothing writes to until the test does,
and it swallows every exception, the one that would kill it too. The run
quits after 10 frames."""

import os

import _quvcore

from script_checks import out, quit_after_frames, send

os.mkfifo('slow.osgt')
send(146, 0)


def director():
    out('director reading')
    while True:
        try:
            send(0, 0, -1, 'slow.osgt', 1.0)
        except BaseException:
            pass


quit_after_frames(10)
_quvcore._ipcSendEx(2, (director, (), None))
