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
    std::vector<osg::StateAttribute::TypeMemberPair> effects;
    for (const auto& entry : stateSet.getAttributeList())
        if (dynamic_cast<const quvfx::EffectAttribute*>(entry.second.first.get()))
            effects.push_back(entry.first);
    for (const auto& key : effects)
        stateSet.removeAttribute(key.first, key.second);
    return false;
}
