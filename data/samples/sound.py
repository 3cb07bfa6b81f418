"""Sound: the tone of tone.wav plays twice, first as an audio object whose
end the script hears as a media event ("sound ended"), then through a
sound mixer at half volume with a low-pass filter. Sound goes to the ALSA
"default" device, or to a silent null device where none opens (the option
"quv.audio.output" in quvcore.cfg chooses). It ends by itself. Run it from the repository's root:

    build/bin/quvrun data/samples/sound.py
"""

import sys
import threading
import time

import _quvcore

MEDIA_EVENT = 26
LOW_PASS = 1


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): events come with the frames
tone = send(23, -1, 0, 'tone.wav')                  # an audio object of the file
say('tone lasts %.2f seconds' % send(59, 33, tone))   # its duration


def through_mixer():
    mixer = send(396, 1, -1, '', 0.0)               # a sound mixer on the default output
    send(396, 6, mixer, '', 0.5)                    # at half volume
    send(396, 8, mixer, '', float(LOW_PASS), 1000.0, 1.0)   # low pass at 1000 Hz, Q 1
    send(396, 3, mixer, 'tone.wav', 0.0)            # play the file once through it
    say('mixer volume', send(397, 6, mixer))   # read its volume back
    time.sleep(1.0)
    send(63)                                        # quit


def on_media(event):
    say('sound ended')
    threading.Thread(target=through_mixer).start()


_quvcore._ipcSendEx(1, (MEDIA_EVENT, on_media, 1, 0, 0))   # call on_media at each media event
send(54, tone, 0, '', 0.8)                          # its volume
send(51, tone)                                      # play it
