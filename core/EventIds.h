#pragma once
// The built-in event ids. Names are the hub's names (QuvEventManager); ids from
// 200 up are given to other names on first lookup. Id 36 has no name.

enum QuvEventId : int
{
    KEYDOWN_EVENT = 0,
    KEYUP_EVENT = 1,
    MOUSEDOWN_EVENT = 2,
    MOUSEUP_EVENT = 3,
    MOUSEWHEEL_EVENT = 4,
    PATH_EVENT = 5,
    EXIT_EVENT = 6,
    TIMER_EVENT = 7,
    MAIL_EVENT = 8,
    BUTTON_EVENT = 9,
    SLIDER_EVENT = 10,
    HOTSPOT_EVENT = 11,
    COLLISION_EVENT = 12,
    UPDATE_EVENT = 13,
    NETWORK_EVENT = 14,
    TEXTBOX_EVENT = 15,
    LIST_EVENT = 16,
    WINDOW_SIZE_EVENT = 17,
    ANIMATION_END_EVENT = 18,
    PRE_SWAP_EVENT = 19,
    POST_SWAP_EVENT = 20,
    INIT_EVENT = 21,
    COLLIDE_BEGIN_EVENT = 22,
    MOUSE_MOVE_EVENT = 23,
    COLLIDE_END_EVENT = 24,
    JOINT_BREAK_EVENT = 25,
    MEDIA_EVENT = 26,
    SENSOR_DOWN_EVENT = 27,
    SENSOR_UP_EVENT = 28,
    OPTION_EVENT = 29,
    DOUBLE_CLICK_EVENT = 30,
    REMOVE_EVENT = 31,
    KEY_CHAR_EVENT = 32,
    WINDOW_EVENT = 33,
    ANIMATION_DELAY_OUT_EVENT = 34,
    ASYNC_EVENT = 35,
    FOCUS_MASTER_EVENT = 36, // no name: the cluster client's focus-master key
    QUV_HOVER_EVENT = 37,
    QUV_USER_EVENT = 38,
    QUV_BUILTIN_EVENT_COUNT = 39,
    QUV_FIRST_NAMED_EVENT = 200
};
