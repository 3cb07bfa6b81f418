#pragma once
// QuvGUIInput: the record the GUI input handler hands to a widget's
// handleInput. The handler fills the input fields; a widget answers through
// focusAction and flags.

#include <osg/Drawable>
#include <osg/ref_ptr>

struct QuvGUIInput
{
    // Values of type.
    enum Type
    {
        PRESS = 0,
        RELEASE = 1,
        MOVE = 2,
        KEY_DOWN = 3,
        KEY_UP = 4,
        CHARACTER = 5
    };
    // Values a widget writes into focusAction; KEEP_FOCUS is set before each call.
    enum FocusAction
    {
        TAKE_FOCUS = 0,
        GIVE_UP_FOCUS = 1,
        KEEP_FOCUS = 2
    };
    // Bits a widget sets in flags.
    static constexpr int SEND_BUTTON_EVENT = 1; // a BUTTON_EVENT goes with the focus change
    static constexpr int PASS_PRESS_ON = 2;     // a press that ended focus goes on to the widget below

    int type = PRESS;
    int button = 0;                          // button of the last press or release
    int focusAction = KEEP_FOCUS;
    int flags = 0;
    int key = 0;                             // key symbol of the last key event
    float x = 0.0f;                          // pointer in pixels of the surface the widget was reached through
    float y = 0.0f;
    osg::ref_ptr<osg::Drawable> hitDrawable; // drawable of the last successful pick; null after a miss
};
