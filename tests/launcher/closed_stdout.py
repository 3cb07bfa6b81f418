"""Prints lines around writing one line into written.txt and exits with 0;
the file must hold that line alone."""

import sys

print('printed before the file opens')
with open('written.txt', 'w') as f:
    print('printed while the file is open')
    sys.stdout.flush()
    f.write('written into the file\n')
print('printed after the file closed')
sys.exit(0)
