#include "effects/materials/Cal3DFXVisitor.h"

#include "effects/builtin/HardwareSkinningEffect.h"
#include "effects/core/Effect.h"
#include "effects/materials/MaxLibrary.h"

#include <osg/Drawable>
#include <osg/StateSet>
#include <osg/UserDataContainer>

Cal3DFXVisitor::Cal3DFXVisitor(quvfx::EffectComposerAttribute* stateAttribute, quvfx::EffectCache* effectCache,
                               const std::string& name, unsigned nameFlags)
    : quvosg::NamedNodeVisitor(name, nameFlags), effectCache(effectCache),
      library(new MaxLibrary(stateAttribute, effectCache, 0)), defaultTypeId(quvfx::Effect::getTypeID("default", true))
{
    library->baseCoordUnit = 0;
    library->detailCoordUnit = 1;
}

Cal3DFXVisitor::~Cal3DFXVisitor() = default;

bool Cal3DFXVisitor::handleDrawable(osg::Drawable& drawable)
{
    applyStateSet(drawable.getStateSet());
    setSubMeshSkinningEffect(&drawable, true, effectCache);
    return true;
}

void Cal3DFXVisitor::applyStateSet(osg::StateSet* stateSet)
{
    const osg::UserDataContainer* container = stateSet ? stateSet->getUserDataContainer() : nullptr;
    if (!container)
        return;
    for (const std::string& description : container->getDescriptions())
    {
        if (applyDescription(description, stateSet))
            return;
    }
}

bool Cal3DFXVisitor::applyDescription(const std::string& description, osg::StateSet* stateSet)
{
    // Looked up by type: effect types lie outside OpenSceneGraph's enumeration.
    if (stateSet->getAttribute(static_cast<osg::StateAttribute::Type>(defaultTypeId)))
        return false;
    if (description.find("# cal3d material data") == std::string::npos)
        return false;
    library->flags = description.find("Type\t") != std::string::npos ? 4 : 2;
    MaxMaterial* material = library->addMaterial(description);
    if (!material)
        return false;
    library->applyMaterial(material, stateSet);
    return true;
}
