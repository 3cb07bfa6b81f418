#include "effects/materials/MaxLibrary.h"

#include "effects/builtin/AttributeReaders.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/language/DescriptionTokens.h"
#include "effects/materials/MaxBlendMaterial.h"
#include "effects/materials/MaxStandardMaterial.h"

#include <osg/Material>
#include <osg/StateSet>
#include <osg/Texture>

#include <sstream>

namespace {

// The value of the first "Type" line that has one; "Standard" without.
std::string materialType(const std::string& description)
{
    std::istringstream text(description);
    quv::DescriptionTokens tokens(text);
    while (tokens.nextLine())
    {
        if (tokens.size() >= 2 && tokens[0] == "Type")
            return tokens[1];
    }
    return "Standard";
}

unsigned texturedUnits(const osg::StateSet& stateSet)
{
    unsigned count = 0;
    const osg::StateSet::TextureAttributeList& units = stateSet.getTextureAttributeList();
    for (unsigned unit = 0; unit < units.size(); ++unit)
    {
        if (stateSet.getTextureAttribute(unit, osg::StateAttribute::TEXTURE))
            ++count;
    }
    return count;
}

bool wantsBlending(const MaxMaterial::ComposeResult& result, const osg::StateSet& stateSet)
{
    if (result.transparent)
        return true;
    const auto* material = dynamic_cast<const osg::Material*>(stateSet.getAttribute(osg::StateAttribute::MATERIAL));
    return material && material->getDiffuse(osg::Material::FRONT).a() < 1.0f;
}

} // namespace

MaxLibrary::MaxLibrary(quvfx::EffectComposerAttribute* stateAttribute, quvfx::EffectCache* effectCache, int flags)
    : flags(flags), stateAttribute(stateAttribute), effectCache(effectCache)
{
}

MaxLibrary::~MaxLibrary() = default;

MaxMaterial* MaxLibrary::addMaterial(const std::string& description)
{
    const std::string type = materialType(description);
    osg::ref_ptr<MaxMaterial> material;
    if (type == "Standard")
        material = new MaxStandardMaterial;
    else if (type == "Blend")
        material = new MaxBlendMaterial;
    else
        return nullptr;
    std::istringstream text(description);
    quv::DescriptionTokens tokens(text);
    while (tokens.nextLine())
    {
        const std::string keyword = tokens.nextToken();
        material->parseLine(keyword, tokens);
    }
    materials.emplace(material->name, material);
    return material.get();
}

MaxMaterial* MaxLibrary::findMaterial(const osg::StateSet* stateSet) const
{
    if (!stateSet)
        return nullptr;
    const auto range = materials.equal_range(stateSet->getName());
    if (range.first == range.second)
        return nullptr;
    if (std::next(range.first) == range.second)
        return range.first->second.get();
    const unsigned textures = texturedUnits(*stateSet);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        if (entry->second->textureCount() == textures)
            return entry->second.get();
    }
    return range.first->second.get();
}

MaxMaterial* MaxLibrary::findOtherMaterial(const std::string& name, const MaxMaterial* passOver) const
{
    const auto range = materials.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        if (entry->second.get() != passOver)
            return entry->second.get();
    }
    return nullptr;
}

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
