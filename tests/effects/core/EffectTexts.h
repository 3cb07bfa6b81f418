#pragma once
// Effects and composers read from texts written in a test.

#include "effects/core/Effect.h"
#include "effects/core/EffectComposer.h"

#include <osg/ref_ptr>

#include <sstream>
#include <string>

namespace quvtest {

inline osg::ref_ptr<quvfx::Effect> readEffect(const std::string& text)
{
    std::istringstream in(text);
    return quvfx::Effect::read(in, "<effect string>");
}

inline osg::ref_ptr<quvfx::EffectComposer> readComposer(const std::string& text)
{
    std::istringstream in(text);
    return quvfx::readComposer(in, "<composer string>");
}

} // namespace quvtest
