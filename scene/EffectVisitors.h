#pragma once
// Putting effects and effect composers on a named part of a model and taking
// them off. A state set holds one effect per effect Type and one composer.

#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "scene/StateSetVisitor.h"

#include <osg/ref_ptr>

// Every state set in reach loses its attribute of the given attribute's type;
// then the match root gets the attribute through its setOnStateSet (which
// prepares what the attribute needs below). Used for effects and composers.
template <class Attribute>
class SetEffectAttributeVisitor : public quvosg::StateSetVisitor
{
public:
    SetEffectAttributeVisitor(const std::string& name, unsigned options, Attribute* newAttribute)
        : StateSetVisitor(name, options), attribute(newAttribute)
    {
    }

    bool handleStateSet(osg::StateSet& stateSet) override
    {
        stateSet.removeAttribute(attribute->getType(), 0);
        return false;
    }

    void fallbackStateSet(osg::StateSet& stateSet) override
    {
        attribute->setOnStateSet(&stateSet, overrideValue | osg::StateAttribute::ON);
    }

    osg::ref_ptr<Attribute> attribute;
};

using SetEffectVisitor = SetEffectAttributeVisitor<quvfx::EffectAttribute>;
using SetComposerVisitor = SetEffectAttributeVisitor<quvfx::EffectComposerAttribute>;

// Every state set in reach that holds this very attribute object loses it
// (with its modes).
class RemoveAttributeVisitor : public quvosg::StateSetVisitor
{
public:
    RemoveAttributeVisitor(const std::string& name, unsigned options, osg::StateAttribute* attribute);

    bool handleStateSet(osg::StateSet& stateSet) override;

    osg::ref_ptr<osg::StateAttribute> attribute;
};

// Every state set in reach loses its effect of the Type of that name (nothing
// for a Type never registered), or every effect for an empty name.
class ClearEffectVisitor : public quvosg::StateSetVisitor
{
public:
    ClearEffectVisitor(const std::string& name, unsigned options, const std::string& effectName);

    bool handleStateSet(osg::StateSet& stateSet) override;

    std::string effectName;
    // The Type id of the name; -1 for an empty or unregistered name.
    int effectTypeId;
};
