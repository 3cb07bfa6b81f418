"""The rows of a mapping table through the recording facade of quvrun_rec:
each row sends one record and compares the facade calls it logged (name and
arguments in order) and the value it returned. A row may script the answers
of members first (_quvrec.ret). A wrong row prints a FAILED line; report()
prints "rows N failed M"."""

import _quvrec
from script_checks import out, send

P1, P2, MSG, X, Y, Z, Q = 5, 7, 'part', 2.75, 3.5, 4.25, -1.5
failures = []
_count = [0]


def fill_registers():
    """Stores "second" as the text of 221 and fills the pending matrix
    (102-105); returns the matrix's 16 values."""
    send(221, 0, 0, 'second')
    send(102, 0, 0, '', 0.5, 0.25, 0.125, 2.0)
    send(103, 0, 0, '', 5.0, 6.0, 7.0, 8.0)
    send(104, 0, 0, '', 9.0, 10.0, 11.0, 12.0)
    send(105, 0, 0, '', 13.0, 14.0, 15.0, 16.0)
    return [0.5, 0.25, 0.125, 2.0] + [float(v) for v in range(5, 17)]


def rec(command, param1=P1, param2=P2, message=MSG, x=X, y=Y, z=Z, q=Q):
    return (command, param1, param2, message, x, y, z, q)


def fl(values):
    return '[' + ', '.join('%.9g' % v for v in values) + ']'


def data(param2=P2, message=MSG, x=X, y=Y, z=Z, q=Q):
    """The data record FillExtensionData builds, as the recorder logs it."""
    return ('{b\'command\': %d, b\'message\': %r, b\'message_size\': %d, b\'w\': %s, b\'x\': %s, b\'y\': %s, '
            'b\'z\': %s}' % (param2, message.encode(), len(message.encode()), fl([q])[1:-1], fl([x])[1:-1],
                              fl([y])[1:-1], fl([z])[1:-1]))


def row(record, lines, result=None, ret=None):
    """Sends the record after scripting ret (member: answer) and checks the
    lines logged and the result (a value, or a function that says whether the
    result is right)."""
    _count[0] += 1
    _quvrec.take()
    for member, answer in (ret or {}).items():
        _quvrec.ret(member, answer)
    got = send(*record)
    logged = _quvrec.take()
    for member in (ret or {}):
        _quvrec.ret(member, None)
    right = result(got) if callable(result) else (got == result and type(got) is type(result))
    if logged != lines or not right:
        failures.append(record)
        out('FAILED:', record, 'logged', logged, 'wanted', lines, 'returned', repr(got))


def report():
    out('rows', _count[0], 'failed', len(failures))
