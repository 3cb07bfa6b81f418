"""A script whose main thread waits, for a long time, in a blocking call, for
the quit signals. The first argument says in which:
  sleep           time.sleep, before the graphics start;
  graphics_sleep  time.sleep, after command 146;
  recv            a UDP socket's recv, after command 146;
  select          select on a pipe nothing is written to;
  queue           the get of an empty queue.Queue;
  input           input() on a pipe whose writing end stays open;
  thread          none: after command 146 a non-daemon thread sleeps and the
                  script's body returns, so the interpreter's exit waits
                  for the thread;
  stubborn        time.sleep in a loop that catches KeyboardInterrupt and
                  prints "interrupted" before it waits again.
It prints "waiting" just before each wait."""

import os
import queue
import select
import socket
import sys
import threading
import time

import _quvcore

FOREVER = 3600.0


def out(text):
    sys.stdout.write(text + '\n')
    sys.stdout.flush()


def start_graphics():
    _quvcore._ipcSend(146, 0, 0, '', 0.0, 0.0, 0.0, 0.0)


def sleeper():
    out('waiting')
    time.sleep(FOREVER)


def wait_in_recv():
    start_graphics()
    receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    receiver.bind(('127.0.0.1', 0))
    out('waiting')
    receiver.recv(100)


def wait_in_select():
    reading, writing = os.pipe()
    out('waiting')
    select.select([reading], [], [])


def wait_in_queue():
    empty = queue.Queue()
    out('waiting')
    empty.get()


def wait_in_input():
    reading, writing = os.pipe()
    os.dup2(reading, 0)
    out('waiting')
    input()


def graphics_then_sleep():
    start_graphics()
    sleeper()


def thread_holds_the_exit():
    start_graphics()
    threading.Thread(target=sleeper).start()


def stubborn():
    while True:
        try:
            sleeper()
        except KeyboardInterrupt:
            out('interrupted')


{
    'sleep': sleeper,
    'graphics_sleep': graphics_then_sleep,
    'recv': wait_in_recv,
    'select': wait_in_select,
    'queue': wait_in_queue,
    'input': wait_in_input,
    'thread': thread_holds_the_exit,
    'stubborn': stubborn,
}[sys.argv[1]]()
