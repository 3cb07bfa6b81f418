"""Prints sys.argv (non-ASCII characters as escapes) and exits with 4. The
import of the helper beside it would leave a __pycache__ folder in a run
that writes bytecode."""

import sys

import argv_helper

print(ascii(sys.argv))
sys.stdout.flush()
sys.exit(argv_helper.EXIT_CODE)
