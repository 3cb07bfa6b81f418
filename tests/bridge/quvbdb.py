"""The tests' script-side debugger, found beside the script: its Debugger
announces itself to the development environment with a type 1 message
without data, as the real one does, and prints what the bridge calls."""

import sys

import _quvbdb


def say(*words):
    # One write a line: the host's output is unbuffered, and the environment
    # stand-in writes into the same output.
    sys.stdout.write(' '.join(str(word) for word in words) + '\n')
    sys.stdout.flush()


say('quvbdb imported')


class Debugger(object):
    def start(self, at_start):
        say('quvbdb start', at_start)
        _quvbdb.send(1)

    def stop(self):
        say('quvbdb stop')
