"""A text box centred on canvas pixel (160, 180) and a tab group of x, y and
z centred on (160, 80), on a screen-ortho canvas of window 0 (320 x 240,
pixels counted from the bottom left). Prints one JSON line per
BUTTON_EVENT, TEXTBOX_EVENT (with the cursor of command 99 row 36) and
LIST_EVENT (with rows 37 to 39), then 'ready' with the ids once three frames
were drawn; the file 'quit' in the working folder ends the run."""

from widget_script import BUTTON_EVENT, LIST_EVENT, TEXTBOX_EVENT, out, run, screen_canvas, send

canvas = screen_canvas()
box = send(315, 0, canvas)
send(281, box, 2)  # UTF-8, whatever the engine's text encoding
send(2, box, 0, '', 160.0, 180.0, 0.0)
tabs = send(319, 0, canvas, '', 0.0, 0.0, 0.0, 1.0)
for text in ('x', 'y', 'z'):
    send(347, tabs, 0, text, -1.0)
send(2, tabs, 0, '', 160.0, 80.0, 0.0)


def on_button(node, state):
    out({'event': 'button', 'id': node.id, 'button': state})


def on_text(event):
    out({'event': 'text', 'id': event.object.id, 'old': event.oldText, 'new': event.newText,
         'key': str(event.key), 'cursor': send(99, 36, box)})


def on_list(event):
    out({'event': 'list', 'id': event.object.id, 'old': event.oldSel, 'new': event.newSel,
         'rows': [send(99, 37, tabs), send(99, 38, tabs), send(99, 39, tabs, '', 1.0)]})


run({BUTTON_EVENT: on_button, TEXTBOX_EVENT: on_text, LIST_EVENT: on_list}, lambda: {'box': box, 'tabs': tabs})
