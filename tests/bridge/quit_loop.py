"""A script that never ends by itself, for the quit signals. The first
argument says where it loops:
  top       the script's own body, before the graphics start;
  handler   its update handler, in the render loop (its exit handler prints
            "exit handler ran");
  stubborn  the script's body, which catches KeyboardInterrupt, prints
            "interrupted" and loops again.
It prints "looping" once it loops."""

import sys

from script_checks import callback, out, send

UPDATE_EVENT, EXIT_EVENT = 13, 6
mode = sys.argv[1]


def loop():
    out('looping')
    while True:
        pass


if mode == 'top':
    loop()
elif mode == 'stubborn':
    while True:
        try:
            loop()
        except KeyboardInterrupt:
            out('interrupted')
else:
    send(146, 0)
    callback(UPDATE_EVENT, lambda event: loop())
    callback(EXIT_EVENT, lambda *event: out('exit handler ran'))
