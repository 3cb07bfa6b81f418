"""Prints the options a published run sets up, one 'key = value' a line
(None for an option without a value), and exits with 0."""

import sys

import _quvcore

for key in ('quv.publish', 'quv.publish.path', 'quv.dwm_composition'):
    print(key, '=', _quvcore._ipcSend(79, -44, 0, key, 0.0, 0.0, 0.0, 0.0))
sys.stdout.flush()
sys.exit(0)
