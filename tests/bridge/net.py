"""Network and mailbox test: registers NETWORK_EVENT and MAIL_EVENT handlers,
opens a network connection to 127.0.0.1 on port 5000 and a mailbox to this
computer, then, before the first frame, sends b'a\\x00b' through the engine
and b'xyz' with Python's socket module to port 5000, and 'hello' to the
mailbox. Both datagrams must arrive, exactly, in one frame, and the mail as
the computer's name + '\\hello'. Then it closes both and quits: exit code 0,
or 1 when 300 frames pass without success. Prints what it received."""

import socket
import sys

import _quvcore

MAIL_EVENT, UPDATE_EVENT, NETWORK_EVENT = 8, 13, 14


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def callback(event, function, priority=0):
    return _quvcore._ipcSendEx(1, (event, function, 1, 0, priority))


def out(*values):
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


expected_mail = socket.gethostname().split('.')[0] + '\\hello'
frames = 0
packets = []
mails = []


def on_network(data):
    packets.append((frames, data))


def on_mail(message):
    mails.append(message)


def succeeded():
    return (len(packets) == 2 and packets[0][0] == packets[1][0]
            and [data for _, data in packets] == [b'a\x00b', b'xyz']
            and all(type(data) is bytes for _, data in packets)
            and mails == [expected_mail])


def on_update(event):
    global frames
    frames += 1
    if succeeded():
        out('packets', packets)
        out('mails', mails)
        send(345, connection, 0)
        send(345, mailbox, 1)
        send(328, connection, 0, b'closed')
        out('done in frame', frames)
        send(63)
    elif frames >= 300:
        out('FAILED: packets', packets, 'mails', mails, 'expected', repr(expected_mail))
        sys.exit(1)


send(146, 0)
callback(NETWORK_EVENT, on_network)
callback(MAIL_EVENT, on_mail)
callback(UPDATE_EVENT, on_update)
connection = send(327, 0, 0, '127.0.0.1')
mailbox = send(25, 0, 0, '.')
out('connection', connection, 'mailbox', mailbox)
send(322, connection, 5000)
send(328, connection, 0, b'a\x00b')
other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
other.sendto(b'xyz', ('127.0.0.1', 5000))
other.close()
send(61, mailbox, 0, 'hello')
