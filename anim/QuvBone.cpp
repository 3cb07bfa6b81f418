#include "anim/QuvBone.h"

#include <algorithm>

bool QuvBone::getPosition(float* out, int)
{
    std::copy(_position, _position + 3, out);
    return true;
}

void QuvBone::setPosition(float x, float y, float z, int)
{
    _position[0] = x;
    _position[1] = y;
    _position[2] = z;
}

bool QuvBone::getOrientation(float* out, int)
{
    std::copy(_orientation, _orientation + 4, out);
    return true;
}

void QuvBone::setOrientation(float x, float y, float z, float w, int)
{
    _orientation[0] = x;
    _orientation[1] = y;
    _orientation[2] = z;
    _orientation[3] = w;
}
