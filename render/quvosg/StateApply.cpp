#include "render/quvosg/StateApply.h"

#include <osg/State>
#include <osg/StateAttribute>

namespace quvosg {

bool applyAttribute(osg::State& state, const osg::StateAttribute* attribute)
{
    if (!attribute)
        return false;
    const bool apply = state.getLastAppliedAttribute(attribute->getType(), attribute->getMember()) != attribute;
    if (apply)
        attribute->apply(state);
    state.haveAppliedAttribute(attribute);
    return apply;
}

bool applyTextureAttribute(osg::State& state, unsigned unit, const osg::StateAttribute* attribute)
{
    if (!attribute)
        return false;
    bool apply = state.getLastAppliedTextureAttribute(unit, attribute->getType(), attribute->getMember()) != attribute;
    if (apply)
    {
        if (!state.setActiveTextureUnit(unit))
            return false;
        attribute->apply(state);
    }
    state.haveAppliedTextureAttribute(unit, attribute);
    return apply;
}

void setGlobalDefaultAttribute(osg::State& state, const osg::StateAttribute* attribute)
{
    state.setGlobalDefaultAttribute(attribute);
}

const osg::StateAttribute* getGlobalDefaultTextureAttribute(osg::State& state, unsigned unit, int type)
{
    return state.getGlobalDefaultTextureAttribute(unit, static_cast<osg::StateAttribute::Type>(type));
}

} // namespace quvosg
