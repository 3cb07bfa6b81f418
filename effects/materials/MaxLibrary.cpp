#include "effects/materials/MaxLibrary.h"

#include "effects/language/DescriptionTokens.h"
#include "effects/materials/MaxBlendMaterial.h"
#include "effects/materials/MaxStandardMaterial.h"

#include <osg/StateSet>

#include <iterator>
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
