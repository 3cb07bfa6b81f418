#include "effects/materials/OSGMaxExpFXVisitor.h"

#include "effects/core/Effect.h"
#include "effects/materials/MaxLibrary.h"

#include <osg/Drawable>
#include <osg/StateSet>

OSGMaxExpFXVisitor::OSGMaxExpFXVisitor(quvfx::EffectComposerAttribute* stateAttribute,
                                       quvfx::EffectCache* effectCache, const std::string& name, unsigned nameFlags)
    : quvosg::NamedNodeVisitor(name, nameFlags), library(new MaxLibrary(stateAttribute, effectCache, 9)),
      defaultTypeId(quvfx::Effect::getTypeID("default", true))
{
}

OSGMaxExpFXVisitor::~OSGMaxExpFXVisitor() = default;

void OSGMaxExpFXVisitor::apply(osg::Node& node)
{
    readMaterialDescriptions(node);
    quvosg::NamedNodeVisitor::apply(node);
}

bool OSGMaxExpFXVisitor::handleDrawable(osg::Drawable& drawable)
{
    applyStateSet(drawable.getStateSet());
    return true;
}

void OSGMaxExpFXVisitor::applyStateSet(osg::StateSet* stateSet)
{
    // Looked up by type: effect types lie outside OpenSceneGraph's enumeration.
    if (!stateSet || stateSet->getAttribute(static_cast<osg::StateAttribute::Type>(defaultTypeId)))
        return;
    if (MaxMaterial* material = library->findMaterial(stateSet))
        library->applyMaterial(material, stateSet);
}

void OSGMaxExpFXVisitor::readMaterialDescriptions(osg::Node& node)
{
    for (const std::string& description : node.getDescriptions())
    {
        if (description.find("# osgmaxexp material data") != std::string::npos)
            library->addMaterial(description);
    }
}
