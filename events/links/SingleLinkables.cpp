// The two linkables that exist once per process.

#include "core/Quv.h"
#include "events/links/MouseLinkable.h"
#include "events/links/NullLinkable.h"

namespace {

// Referenced once and never released: links of an engine that is not shut
// down may still hold the object while the process's statics go.
template <class T>
T* keptForever(T* object)
{
    object->ref();
    return object;
}

} // namespace

NullLinkable* NullLinkable::instance()
{
    static NullLinkable* const single = keptForever(new NullLinkable);
    return single;
}

MouseLinkable* MouseLinkable::instance()
{
    static MouseLinkable* const single = keptForever(new MouseLinkable);
    return single;
}

bool MouseLinkable::getPosition(float* out, int mode)
{
    out[0] = out[1] = out[2] = 0.0f;
    if (Quv* engine = Quv::instance(false))
        engine->Mouse_GetPos(out[0], out[1], mode, false);
    return true;
}
