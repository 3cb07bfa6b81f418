#include "gui/QuvTheme.h"

QuvTheme& QuvTheme::get()
{
    static QuvTheme theme;
    return theme;
}

void QuvTheme::setColor(int slot, float r, float g, float b, float a)
{
    if (slot >= 0 && slot < ColorCount)
        _colors[slot] = {r, g, b, a};
}

bool QuvTheme::getColor(int slot, float* rgba) const
{
    if (slot < 0 || slot >= ColorCount || !rgba)
        return false;
    for (int i = 0; i < 4; ++i)
        rgba[i] = _colors[slot][i];
    return true;
}
