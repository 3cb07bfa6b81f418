// MaxLibrary::applyMaterial, apart from the reading and lookups so that those
// link without the effect cache and the state attributes.

#include "effects/materials/MaxLibrary.h"

#include "effects/builtin/AttributeReaders.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"

#include <osg/Material>
#include <osg/StateSet>
#include <osg/Texture>

namespace {

bool wantsBlending(const MaxMaterial::ComposeResult& result, const osg::StateSet& stateSet)
{
    if (result.transparent)
        return true;
    const auto* material = dynamic_cast<const osg::Material*>(stateSet.getAttribute(osg::StateAttribute::MATERIAL));
    return material && material->getDiffuse(osg::Material::FRONT).a() < 1.0f;
}

} // namespace

void MaxLibrary::applyMaterial(MaxMaterial* material, osg::StateSet* stateSet) const
{
    if (!material || !stateSet)
        return;
    const MaxMaterial::ComposeResult* result = material->getComposeResult(*this);
    if (!result)
        return;
    const osg::ref_ptr<quvfx::EffectAttribute> attribute =
        effectCache ? effectCache->getEffect(result->effectText)
                    : osg::ref_ptr<quvfx::EffectAttribute>(quvfx::createEffectAttribute(result->effectText));
    if (!attribute)
        return;
    if (stateAttribute)
        stateAttribute->setOnStateSet(stateSet, osg::StateAttribute::ON);
    attribute->setOnStateSet(stateSet, osg::StateAttribute::ON);
    for (const osg::ref_ptr<osg::Uniform>& uniform : result->uniforms)
        stateSet->addUniform(uniform.get(), osg::StateAttribute::ON);
    for (int unit : result->clampUnits)
    {
        auto* texture = dynamic_cast<osg::Texture*>(stateSet->getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
        if (!texture)
            continue;
        texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
        texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
        texture->setWrap(osg::Texture::WRAP_R, osg::Texture::CLAMP_TO_EDGE);
    }
    if (!(flags & 4))
        return;
    if (wantsBlending(*result, *stateSet))
    {
        stateSet->setMode(GL_BLEND, osg::StateAttribute::ON);
        stateSet->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    }
    else
    {
        stateSet->removeMode(GL_BLEND);
        stateSet->setRenderingHint(osg::StateSet::DEFAULT_BIN);
    }
}
