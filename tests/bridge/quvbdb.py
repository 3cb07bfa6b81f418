"""The tests' script-side debugger, found beside the script: its Debugger
announces itself to the development environment with a type 1 message
without data, as the real one does, and prints what the bridge calls."""

import sys

import _quvbdb

print('quvbdb imported')
sys.stdout.flush()


class Debugger(object):
    def start(self, at_start):
        print('quvbdb start', at_start)
        sys.stdout.flush()
        _quvbdb.send(1)

    def stop(self):
        print('quvbdb stop')
        sys.stdout.flush()
