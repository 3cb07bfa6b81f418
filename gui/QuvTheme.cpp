#include "gui/QuvTheme.h"

QuvTheme& QuvTheme::get()
{
    static QuvTheme theme;
    return theme;
}
