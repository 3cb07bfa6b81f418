"""Key test: prints the keys and characters its handlers receive, while a
director waits for 'q' and then ends the loop. With the argument
'nohandler' no KEYDOWN_EVENT handler is registered."""

import sys

import _quvcore

KEYDOWN_EVENT, KEYUP_EVENT, KEY_CHAR_EVENT = 0, 1, 32
with_handlers = 'nohandler' not in sys.argv[1:]


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    # One write per line: print writes its pieces separately, and lines of
    # two threads would mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def first_down(key):
    out('down', repr(key))
    # True stops the second handler; 1 is a true value that does not.
    return True if key == 'b' else 1


def second_down(key):
    out('second', repr(key))


def up(key):
    out('up', repr(key))


def char(event):
    out('char', repr(event.char))


def director():
    out('director waiting')
    key = send(225, ord('q'))
    out('director woke', repr(key))
    send(63)


send(146, 0)
if with_handlers:
    second_class = send(314, 0)
    _quvcore._ipcSendEx(1, (KEYDOWN_EVENT, first_down, 1, 0, 0))
    _quvcore._ipcSendEx(1, (KEYDOWN_EVENT, second_down, 1, second_class, 1))
    _quvcore._ipcSendEx(1, (KEYUP_EVENT, up, 1, 0, 0))
    _quvcore._ipcSendEx(1, (KEY_CHAR_EVENT, char, 1, 0, 0))
_quvcore._ipcSendEx(2, (director, (), None))
send(330, 0)
out('ready')
