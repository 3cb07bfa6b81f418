#include "effects/core/Effect.h"

#include "effects/core/EffectComposer.h"
#include "effects/language/Lexer.h"
#include "scene/TangentGeneration.h"

#include <osg/Drawable>
#include <osg/StateSet>

#include <re2/re2.h>

namespace quvfx {

namespace {

// Tangents go to the attribute location the composed programs bind "quvfx_VertexTangent" to.
const int kTangentAttributeIndex = 6;

re2::RE2::Options quietOptions()
{
    re2::RE2::Options options;
    options.set_log_errors(false);
    return options;
}

} // namespace

Effect::Effect(const Effect& other, const osg::CopyOp& copyop)
    : osg::ShaderComponent(other, copyop), typeName(other.typeName), passes(other.passes), typeId(other.typeId),
      units(other.units), uniforms(other.uniforms), textures(other.textures), screenFlags(other.screenFlags),
      tangentCoordUnit(other.tangentCoordUnit), _enabled(other._enabled)
{
}

Effect::~Effect()
{
    if (typeId != -1)
        EffectComposer::forgetEffect(this);
}

Effect* Effect::read(std::istream& stream, const std::string& sourceName)
{
    quv::Block root;
    quv::parseBlocks(stream, sourceName, root);
    for (const quv::Block& child : root.children)
    {
        if (child.name != "Effect")
            continue;
        auto* effect = new Effect;
        effect->load(child);
        return effect;
    }
    return nullptr;
}

bool Effect::load(const quv::Block& block)
{
    setName(block.valueName());
    readProperties(block);
    readChildren(block);
    addScreenUnit("quvfx_ScreenTexture", UsesScreenTexture);
    addScreenUnit("quvfx_ScreenDepth", UsesScreenDepth);
    return true;
}

void Effect::readProperties(const quv::Block& block)
{
    std::string type = typeName;
    passes.clear();
    for (const quv::BlockProperty& property : block.properties)
    {
        if (property.name == "Type")
        {
            type = property.getString(type);
        }
        else if (property.name == "TangentCoordUnit")
        {
            tangentCoordUnit = property.getInt(tangentCoordUnit);
        }
        else if (property.name == "Pass")
        {
            for (const quv::Token& value : property.values)
                if (value.isName())
                    passes.insert(getPassID(value.getText(), true));
        }
    }
    if (type.empty())
        type = "default";
    typeId = getTypeID(type, true);
    typeName = type;
    if (passes.empty())
        passes.insert(getPassID("Main", true));
}

void Effect::readChildren(const quv::Block& block)
{
    for (const quv::Block& child : block.children)
    {
        const std::string& kind = child.name;
        if (kind == "Shader")
            readShaderUnits(child, units);
        else if (kind == "Texture2D" || kind == "Texture2DShadow")
            readTexture2DProperty(child, kind == "Texture2DShadow");
        else if (kind == "TextureCube")
            readTextureCubeProperty(child);
        else if (kind == "Bool")
            readBoolProperty(child);
        else if (kind == "Int")
            readIntProperty(child);
        else if (kind == "Float")
            readFloatProperty(child);
        else if (kind == "Matrix2" || kind == "Matrix3" || kind == "Matrix4")
            readMatrixProperty(child, kind.back() - '0');
    }
}

void Effect::addScreenUnit(const char* samplerName, int flag)
{
    const re2::RE2 pattern(std::string("\\b") + samplerName + "\\b", quietOptions());
    for (const osg::ref_ptr<ShaderUnit>& unit : units)
    {
        if (!re2::RE2::PartialMatch(unit->code, pattern))
            continue;
        screenFlags |= flag;
        units.push_back(new ShaderUnit("FragmentHeader", std::string("uniform sampler2D ") + samplerName + ";", 0));
        return;
    }
}

void Effect::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    for (EffectComposer* composer : _composers)
        composer->clearPrograms();
}

osg::Uniform* Effect::getProperty(const std::string& name) const
{
    const auto found = uniforms.find(name);
    return found == uniforms.end() ? nullptr : found->second.get();
}

bool Effect::setTexture(const std::string& name, osg::Texture* texture)
{
    const auto found = textures.find(name);
    if (found == textures.end())
        return false;
    found->second->texture = texture;
    return true;
}

void Effect::addComposer(EffectComposer* composer)
{
    _composers.insert(composer);
}

void Effect::removeComposer(EffectComposer* composer)
{
    _composers.erase(composer);
}

void Effect::removeFromComposers()
{
    // Each composer calls removeComposer on the set being walked: walk a copy.
    const std::set<EffectComposer*> holding = _composers;
    for (EffectComposer* composer : holding)
        composer->removeEffect(this);
}

void Effect::prepareTangents(osg::StateSet* stateSet) const
{
    if (tangentCoordUnit < 0 || !stateSet)
        return;
    const osg::StateSet::ParentList parents = stateSet->getParents();
    for (osg::Node* parent : parents)
    {
        // In OpenSceneGraph 3.6 a drawable is a node too: test it first.
        if (osg::Drawable* drawable = parent->asDrawable())
            generateTangentData(drawable, tangentCoordUnit, kTangentAttributeIndex, -1);
        else
            generateTangents(parent, "", 4, tangentCoordUnit, kTangentAttributeIndex, -1);
    }
}

} // namespace quvfx
