#include "events/links/TempDestLinkable.h"

void TempDestLinkable::setPosition(float x, float y, float z, int)
{
    _position[0] = x;
    _position[1] = y;
    _position[2] = z;
    _received |= 1;
}

void TempDestLinkable::setOrientation(float x, float y, float z, float w, int)
{
    _orientation[0] = x;
    _orientation[1] = y;
    _orientation[2] = z;
    _orientation[3] = w;
    _received |= 2;
}

void TempDestLinkable::setScale(float x, float y, float z, int)
{
    _scale[0] = x;
    _scale[1] = y;
    _scale[2] = z;
    _received |= 4;
}
