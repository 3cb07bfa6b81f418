"""_quvcore._ipcSend calls per second against the interpreter's own floor,
run through the runner stand-in:

    build/bin/quvrun bench/bridge_ipcsend.py [rounds]

A do-nothing command (98 with param1 1), command 2 on a group, and command 6
on data/samples/box.osgt naming its geode "box", with a str and with a bytes
name. The floor is _ipcsend_floor.send, built from bench/ipcsend_floor.c
beside the runner: a C function that takes the same eight arguments the
cheapest way the interpreter offers, reads them and returns None. Each round
times every command and then the floor with the same arguments; the best of
the rounds is printed (other work on the machine only ever slows a round
down). Compare command 2 with quv_bench_node_facade, the facade's own cost
for the call behind it."""

import os
import sys
import time

import _quvcore

# The floor module lies beside the running program (build/bin/quvrun).
sys.path.insert(0, os.path.dirname(os.path.realpath('/proc/self/exe')))
try:
    import _ipcsend_floor
except ImportError:
    sys.exit('bridge_ipcsend.py: _ipcsend_floor.so is not beside the runner; build the target quv_ipcsend_floor')

send = _quvcore._ipcSend
floor = _ipcsend_floor.send
group = send(166, 0, -1, '', 0.0, 0.0, 0.0, 0.0)
# Command 6's name must be one the model carries: for a name nothing carries
# the search logs a warning at every call, and the rows would time the log.
# The runner works in this script's folder.
box = send(0, 0, -1, '../data/samples/box.osgt', 0.0, 0.0, 0.0, 0.0)
if box < 0:
    sys.exit('bridge_ipcsend.py: could not load ../data/samples/box.osgt')
COUNT = 300000
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 10

# Each case: label and the eight arguments, passed as literals by the timed
# loop so that both functions see exactly what a script's call gives them.
CASES = [
    ('98 (does nothing)', "98, 1, 0, '', 0.0, 0.0, 0.0, 0.0"),
    ('2 on a group', "2, group, 0, '', 1.0, 2.0, 3.0, 0.0"),
    ('6 with a str name', "6, box, 1, 'box', 0.0, 0.0, 0.0, 0.0"),
    ('6 with a bytes name', "6, box, 1, b'box', 0.0, 0.0, 0.0, 0.0"),
]


def timer(function, arguments):
    """A function that calls function(arguments) COUNT times; its seconds."""
    source = ('def run(f, group, box):\n'
              '    start = perf_counter()\n'
              '    for _ in range(%d):\n'
              '        f(%s)\n'
              '    return perf_counter() - start\n' % (COUNT, arguments))
    space = {'perf_counter': time.perf_counter}
    exec(source, space)
    return lambda: space['run'](function, group, box)


best = {}
for _ in range(ROUNDS):
    for label, arguments in CASES:
        for side, function in (('engine', send), ('floor', floor)):
            rate = COUNT / timer(function, arguments)()
            best[label, side] = max(best.get((label, side), 0.0), rate)

print('best of %d rounds of %d calls' % (ROUNDS, COUNT))
print('%-22s %14s %14s %8s' % ('command', '_ipcSend/s', 'floor/s', 'ratio'))
for label, _ in CASES:
    engine, lowest = best[label, 'engine'], best[label, 'floor']
    print('%-22s %14.0f %14.0f %8.2f' % (label, engine, lowest, engine / lowest))
