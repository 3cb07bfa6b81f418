"""The development environment's side of the command block, for the tests:
maps /dev/shm/Quvane5_x64_IPC_<pid> (which must be this user's, mode 0600,
28,404 bytes; the test run's $QUV_SHM_PREFIX comes first in the name, as the
engine puts it there), writes records and then the count.

    python3 ipc_writer.py <pid> records   # 77 (prints 'ipc marker'), 406,
                                          # 87 with 256 bytes and no zero, 63
    python3 ipc_writer.py <pid> corrupt   # a 77 record and the count 500

Exits 2 when the block is missing or not private."""

import mmap
import os
import stat
import struct
import sys

RECORD = struct.Struct('<iii256sffff')
BLOCK_SIZE = 4 + 100 * RECORD.size
# Bytes that follow a message without a zero in the block: they must never
# reach the command.
TRAILING_FLOAT = struct.unpack('<f', b'ZZZZ')[0]


def record(command, param1=0, param2=0, message=b'', x=0.0, y=0.0, z=0.0, q=0.0):
    return RECORD.pack(command, param1, param2, message, x, y, z, q)


def main():
    pid, mode = int(sys.argv[1]), sys.argv[2]
    path = '/dev/shm/%sQuvane5_x64_IPC_%d' % (os.environ.get('QUV_SHM_PREFIX', ''), pid)
    fd = os.open(path, os.O_RDWR | os.O_NOFOLLOW)
    info = os.fstat(fd)
    if stat.S_IMODE(info.st_mode) != 0o600 or info.st_uid != os.geteuid() or info.st_size != BLOCK_SIZE:
        print('writer: block not private: mode %o size %d' % (stat.S_IMODE(info.st_mode), info.st_size))
        return 2
    block = mmap.mmap(fd, BLOCK_SIZE)
    os.close(fd)
    if mode == 'records':
        records = [
            record(77, message=b"print('ipc marker')\nimport sys\nsys.stdout.flush()"),
            record(406),
            record(87, 0, 0, b'B' * 256, TRAILING_FLOAT, TRAILING_FLOAT, TRAILING_FLOAT, TRAILING_FLOAT),
            record(63),
        ]
        count = len(records)
    else:
        records = [record(77, message=b"print('corrupt block ran')")]
        count = 500
    for index, data in enumerate(records):
        block[4 + index * RECORD.size:4 + (index + 1) * RECORD.size] = data
    block[0:4] = struct.pack('<i', count)
    block.close()
    print('writer: wrote', mode)
    sys.stdout.flush()
    return 0


if __name__ == '__main__':
    sys.exit(main())
