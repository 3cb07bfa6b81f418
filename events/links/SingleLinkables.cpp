// The two linkables that exist once per process.

#include "core/Quv.h"
#include "events/links/MouseLinkable.h"
#include "events/links/NullLinkable.h"

#include <osg/ref_ptr>

// Each static lets go of its instance when the process's statics go; links of
// an engine that was never shut down may hold it past that, and release it last.
NullLinkable* NullLinkable::instance()
{
    static const osg::ref_ptr<NullLinkable> single = new NullLinkable;
    return single.get();
}

MouseLinkable* MouseLinkable::instance()
{
    static const osg::ref_ptr<MouseLinkable> single = new MouseLinkable;
    return single.get();
}

bool MouseLinkable::getPosition(float* out, int mode)
{
    out[0] = out[1] = out[2] = 0.0f;
    if (Quv* engine = Quv::instance(false))
        engine->Mouse_GetPos(out[0], out[1], mode, false);
    return true;
}
