#include "media/QuvSound.h"

QuvSound& QuvSound::get()
{
    static QuvSound sound;
    return sound;
}
