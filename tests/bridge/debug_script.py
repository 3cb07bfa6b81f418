"""The script side of tests/bridge/fake_ide.py's scenarios (the first
argument): it talks to the environment through _quvbdb and prints what the
test checks. 'FAILED' marks a wrong result."""

import sys
import threading
import time

import _quvcore

TIMER_EVENT = 7
UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*words):
    # One write a line: the host's output is unbuffered, so print would write
    # the words and the newline apart, and the environment stand-in writes
    # into the same output.
    sys.stdout.write(' '.join(str(word) for word in words) + '\n')
    sys.stdout.flush()


def attempt(label, call):
    try:
        say(label, 'returned', repr(call()))
    except OSError as error:
        say(label, 'raised', type(error).__name__, error)


def resident_kib():
    with open('/proc/self/status') as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


scenario = sys.argv[1]

if scenario == 'frames':
    import _quvbdb
    _quvbdb.send(2, b'next')
    _quvbdb.send(3, '\u00fc')
    _quvbdb.send(4, b'\x00\x01')
    attempt('recv', _quvbdb.recv)
    attempt('recv', _quvbdb.recv)
    kind, data = _quvbdb.recv()
    say('recv big', kind, len(data), data == bytes(range(256)) * 800)
    attempt('recv huge', _quvbdb.recv)
    say('resident below 256 MiB', resident_kib() < 256 * 1024)
    attempt('send after', lambda: _quvbdb.send(1))
    attempt('recv after', _quvbdb.recv)

elif scenario == 'cancel':
    import _quvbdb
    waiting = []
    reader = threading.Thread(target=lambda: attempt('waiting recv', _quvbdb.recv))
    reader.start()
    time.sleep(0.2)  # let it block; a cancel that comes first gives the same result
    _quvbdb.cancel()
    reader.join(30)
    say('reader ended', not reader.is_alive())
    attempt('send after cancel', lambda: _quvbdb.send(1, b'x'))
    attempt('recv after cancel', _quvbdb.recv)

elif scenario == 'command80':
    send(80)
    send(80)
    say('sent 80 twice')

elif scenario in ('nolink', 'otheruid'):
    try:
        import _quvbdb
    except ImportError as error:
        say('import _quvbdb failed', type(error).__name__)
    say('quvbdb imported', 'quvbdb' in sys.modules)

elif scenario == 'break':
    import _quvbdb
    state = {'held': True, 'fired': False, 'start': 0.0}

    def on_timer(timer):
        if not state['fired']:
            state['fired'] = True
            say('timer fired while held', state['held'])
            send(63)

    def on_update(event):
        if state['held'] and time.monotonic() - state['start'] >= 0.5:
            state['held'] = False
            say('held 0.5 s, timer fired', state['fired'], 'floating', send(334, 6))
            _quvbdb.end_break()
            say('break ended, floating', send(334, 6))

    send(146, 0)
    _quvcore._ipcSendEx(1, (TIMER_EVENT, on_timer, 1, 0, 0))
    _quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
    send(333, 6, 1)  # the window floats above others until the break
    _quvbdb.begin_break()
    state['start'] = time.monotonic()
    send(1, 5, 0, '', 0.1, 0.0)
