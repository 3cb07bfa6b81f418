"""A drop list of a, b and c centred on canvas pixel (160, 200) of a
screen-ortho canvas on window 0 (320 x 240); its popup opens below it.
Prints one JSON line per BUTTON_EVENT and LIST_EVENT, then 'ready' with the
id once three frames were drawn; the file 'quit' ends the run."""

from widget_script import BUTTON_EVENT, LIST_EVENT, out, place, run, screen_canvas, send

canvas = screen_canvas()
drop = place(send(319, 0, canvas, '', 0.0, 0.0, 0.0, 0.0), 160.0, 200.0)
for text in ('a', 'b', 'c'):
    send(347, drop, 0, text, -1.0)


def on_button(node, state):
    out({'event': 'button', 'id': node.id, 'button': state})


def on_list(event):
    out({'event': 'list', 'id': event.object.id, 'old': event.oldSel, 'new': event.newSel})


run({BUTTON_EVENT: on_button, LIST_EVENT: on_list}, lambda: {'drop': drop})
