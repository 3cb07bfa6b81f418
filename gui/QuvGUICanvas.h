#pragma once
// QuvGUICanvas: a GUI canvas with its widgets and its own cursor.
// Stand-in: no canvases exist yet, so there is no cursor to move.

class MouseMoveEvent;

class QuvGUICanvas
{
public:
    // Moves the cursor of every canvas that follows raw motion by the event's
    // accelerated motion; called by the input step before the move is sent.
    static void updateCursors(const MouseMoveEvent&) {}
    // Refreshes the size of every canvas shown in a screen mode after a window resize.
    // Stand-in: no canvases exist yet, so there is nothing to resize.
    static void updateScreenCanvases() {}
};
