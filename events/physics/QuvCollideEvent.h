#pragma once
// QuvCollideEvent: the contact that "COLLIDE_BEGIN_EVENT" and
// "COLLIDE_END_EVENT" carry by pointer under the data key "collision".

struct QuvCollideEvent
{
    int firstId = -1;  // the first object's id
    int secondId = -1; // the second object's id
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
};
