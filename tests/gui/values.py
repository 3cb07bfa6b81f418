"""A slider and a progress bar on a screen-ortho canvas of window 0
(320 x 240, canvas pixels counted from the bottom left): the slider centred
on (160, 180), the progress bar "Loading" on (160, 90) at 0.25. Prints one
JSON line per SLIDER_EVENT and BUTTON_EVENT (with the slider's dragging
state), then 'ready' with the ids once three frames were drawn; the file
'quit' in the working folder ends the run."""

from widget_script import BUTTON_EVENT, SLIDER_EVENT, out, run, screen_canvas, send

canvas = screen_canvas()
slider = send(114, 0, canvas)
send(2, slider, 0, '', 160.0, 180.0, 0.0)
bar = send(316, 0, canvas, 'Loading')
send(2, bar, 0, '', 160.0, 90.0, 0.0)
send(111, bar, 0, '', 0.25)


def on_button(node, state):
    out({'event': 'button', 'id': node.id, 'button': state, 'dragging': bool(send(152, slider))})


def on_slider(node, pos):
    out({'event': 'slider', 'id': node.id, 'pos': round(pos, 4), 'dragging': bool(send(152, slider))})


run({BUTTON_EVENT: on_button, SLIDER_EVENT: on_slider},
    lambda: {'slider': slider, 'bar': bar, 'progress': send(112, bar)})
