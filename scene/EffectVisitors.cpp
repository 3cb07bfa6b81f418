#include "scene/EffectVisitors.h"

#include <vector>

RemoveAttributeVisitor::RemoveAttributeVisitor(const std::string& name, unsigned options,
                                               osg::StateAttribute* oldAttribute)
    : StateSetVisitor(name, options), attribute(oldAttribute)
{
    createStateSets = false;
}

bool RemoveAttributeVisitor::handleStateSet(osg::StateSet& stateSet)
{
    stateSet.removeAttribute(attribute.get());
    return false;
}

ClearEffectVisitor::ClearEffectVisitor(const std::string& name, unsigned options, const std::string& cleared)
    : StateSetVisitor(name, options), effectName(cleared),
      effectTypeId(cleared.empty() ? -1 : quvfx::Effect::getTypeID(cleared, false))
{
    createStateSets = false;
}

bool ClearEffectVisitor::handleStateSet(osg::StateSet& stateSet)
{
    if (!effectName.empty())
    {
        if (effectTypeId != -1)
            stateSet.removeAttribute(static_cast<osg::StateAttribute::Type>(effectTypeId), 0);
        return false;
    }
    // Found through the attributes, not the list's keys: an effect's type lies
    // outside the scene graph's enumeration, so no key is read as one.
    std::vector<osg::ref_ptr<osg::StateAttribute>> effects;
    for (const auto& entry : stateSet.getAttributeList())
        if (dynamic_cast<const quvfx::EffectAttribute*>(entry.second.first.get()))
            effects.push_back(entry.second.first);
    for (const auto& effect : effects)
        stateSet.removeAttribute(effect.get());
    return false;
}
