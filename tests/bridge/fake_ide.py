"""The development environment's side of the debugger link, for the tests:
starts the bridge's test host on tests/bridge/debug_script.py (beside this
file, with the test quvbdb.py) and serves the host's pipe pair
"Quvane5_x64_DEBUGGER_<pid>" ("_read", "_write") in a private runtime folder
of its own.

    python3 fake_ide.py <host> <scenario>

Scenarios: frames, cancel, command80 (the host without flag 0x400),
otheruid (the pipes listen as another user), break. Prints 'ide:' lines of
what it received; exits with the host's exit code, or 20 after 'IDE FAILED'."""

import os
import socket
import struct
import subprocess
import sys
import tempfile

HEADER = struct.Struct('<iiQ')
OTHER_UID = 65534


class Failure(Exception):
    pass


def say(*words):
    # One write a line: the host writes into the same output.
    sys.stdout.flush()
    os.write(1, ('ide: ' + ' '.join(str(word) for word in words) + '\n').encode('utf-8'))


def read_exact(connection, n):
    data = b''
    while len(data) < n:
        chunk = connection.recv(n - len(data))
        if not chunk:
            raise Failure('link closed after %d of %d bytes' % (len(data), n))
        data += chunk
    return data


def receive(connection):
    message_type, _, length = HEADER.unpack(read_exact(connection, HEADER.size))
    payload = read_exact(connection, length) if length else b''
    say('got', message_type, payload)
    return message_type, payload


def expect(connection, wanted):
    got = receive(connection)
    if got != wanted:
        raise Failure('expected %r, got %r' % (wanted, got))


def send(connection, message_type, payload=b'', length=None):
    connection.sendall(HEADER.pack(message_type, 0, len(payload) if length is None else length) + payload)


def listen(path, as_other_user):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    # The peer's credentials are those of the process that listens.
    if as_other_user:
        os.seteuid(OTHER_UID)
    try:
        server.listen(1)
    finally:
        if as_other_user:
            os.seteuid(0)
    server.settimeout(30)
    return server


def converse(scenario, read_end, write_end):
    if scenario == 'frames':
        expect(read_end, (1, b''))
        expect(read_end, (2, b'next'))
        expect(read_end, (3, '\u00fc'.encode('utf-8')))
        expect(read_end, (4, b'\x00\x01'))
        send(write_end, 5)
        send(write_end, 6, b'\x00\x01\x00')
        send(write_end, 8, bytes(range(256)) * 800)
        send(write_end, 7, length=2 ** 40)
    elif scenario in ('cancel', 'command80', 'break'):
        expect(read_end, (1, b''))


def main():
    host, scenario = sys.argv[1], sys.argv[2]
    if scenario == 'otheruid' and os.geteuid() != 0:
        say('skipped: a server of another user needs root')
        return 0
    runtime = tempfile.mkdtemp(prefix='fake_ide_')
    folder = os.path.join(runtime, 'quvane')
    os.mkdir(folder, 0o700)
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    flags = '0' if scenario == 'command80' else '0x400'
    child = subprocess.Popen([host, '--flags', flags, 'debug_script.py', scenario], env=environment)
    base = os.path.join(folder, 'Quvane5_x64_DEBUGGER_%d' % child.pid)
    servers = []
    failed = False
    try:
        servers = [listen(base + suffix, scenario == 'otheruid') for suffix in ('_read', '_write')]
        if scenario != 'otheruid':
            read_end = servers[0].accept()[0]
            write_end = servers[1].accept()[0]
            for end in (read_end, write_end):
                end.settimeout(60)
            converse(scenario, read_end, write_end)
        code = child.wait(90)
    except (Failure, OSError, subprocess.TimeoutExpired) as error:
        say('IDE FAILED:', error)
        failed = True
        child.kill()
        child.wait()
    finally:
        for server in servers:
            server.close()
        for suffix in ('_read', '_write'):
            if os.path.exists(base + suffix):
                os.unlink(base + suffix)
        os.rmdir(folder)
        os.rmdir(runtime)
    if failed:
        return 20
    say('host exit', code)
    return code


if __name__ == '__main__':
    sys.exit(main())
