#include "core/QuvWindowMessageRegistry.h"

QuvWindowMessageRegistry& QuvWindowMessageRegistry::get()
{
    static QuvWindowMessageRegistry registry;
    return registry;
}
