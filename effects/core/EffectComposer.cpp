#include "effects/core/EffectComposer.h"

#include "effects/core/ComposerBuiltins.h"
#include "effects/language/Lexer.h"
#include "platform/StringUtils.h"

#include <osg/Notify>

#include <re2/re2.h>

#include <set>

namespace quvfx {

namespace {

// Never destroyed: composers and effects held by other statics may die after
// this file's statics would have, and they still leave the set and the caches.
std::set<EffectComposer*>& composers()
{
    static auto* all = new std::set<EffectComposer*>;
    return *all;
}

const re2::RE2& placeholderPattern()
{
    static const re2::RE2 pattern("<(\\w+)(:\\w*)?>");
    return pattern;
}

// The text of the block's first raw section; false when it has none.
bool firstSection(const quv::Block& block, std::string& text)
{
    if (block.sections.empty())
        return false;
    text = block.sections.front().text;
    return true;
}

} // namespace

std::mutex& EffectComposer::composerMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

EffectComposer::EffectComposer()
    : passId(Effect::getPassID("Main", true)), _defaultTypeId(Effect::getTypeID("default", true))
{
    std::lock_guard<std::mutex> lock(composerMutex());
    composers().insert(this);
}

EffectComposer::EffectComposer(const EffectComposer& other, const osg::CopyOp& copyop)
    : osg::ShaderComponent(other, copyop), requireDefaultEffect(other.requireDefaultEffect), passId(other.passId),
      modes(other.modes), vertexTemplate(other.vertexTemplate), fragmentTemplate(other.fragmentTemplate),
      geometryTemplate(other.geometryTemplate), units(other.units),
      _hasOwnDefaultEffect(other._hasOwnDefaultEffect), _defaultTypeId(Effect::getTypeID("default", true)),
      _globals(other._globals), _effects(other._effects)
{
    for (const auto& entry : _effects)
        entry.second->addComposer(this);
    std::lock_guard<std::mutex> lock(composerMutex());
    composers().insert(this);
}

EffectComposer::~EffectComposer()
{
    _globalSet.reset();
    clearEffects();
    std::lock_guard<std::mutex> lock(composerMutex());
    composers().erase(this);
}

bool EffectComposer::load(const quv::Block& block)
{
    setName(block.valueName());
    for (const osg::ref_ptr<ComposerGlobal>& global : builtinGlobals())
        _globals[global->getName()] = global;
    modes |= readModeBits(block, "DefineMode");
    passId = Effect::getPassID(block.getString("Pass", "Main"), true);
    requireDefaultEffect = block.getBool("RequireDefaultEffect", false);
    for (const quv::Block& child : block.children)
        readChild(child);
    if (vertexTemplate.empty())
    {
        osg::notify(osg::FATAL) << "** ERROR: Composer definition does not contain vertex shader" << std::endl;
        return false;
    }
    if (fragmentTemplate.empty())
    {
        osg::notify(osg::FATAL) << "** ERROR: Composer definition does not contain fragment shader" << std::endl;
        return false;
    }
    findPlaceholders();
    addHeaderPlaceholders();
    return true;
}

void EffectComposer::readChild(const quv::Block& child)
{
    if (child.name == "Vertex")
        firstSection(child, vertexTemplate);
    else if (child.name == "Fragment")
        firstSection(child, fragmentTemplate);
    else if (child.name == "Geometry")
        firstSection(child, geometryTemplate);
    else if (child.name == "Global")
        addGlobal(osg::ref_ptr<ComposerGlobal>(ComposerGlobal::fromBlock(child)).get());
    else if (child.name == "TexCoord")
        addTexCoordGlobals(child);
}

void EffectComposer::addTexCoordGlobals(const quv::Block& block)
{
    for (int i = 0; i < 8; ++i)
    {
        osg::ref_ptr<ComposerGlobal> global = new ComposerGlobal(quv::format("quvfx_TexCoord%d", i));
        readShaderUnits(block, global->units);
        for (const osg::ref_ptr<ShaderUnit>& unit : global->units)
        {
            quv::replaceAll(unit->code, "<unit>", std::to_string(i));
            unit->requiredModes = 0;
        }
        addGlobal(global.get());
    }
}

void EffectComposer::findPlaceholders()
{
    const re2::RE2& pattern = placeholderPattern();
    const std::string all = vertexTemplate + "\n" + fragmentTemplate + "\n" + geometryTemplate;
    re2::StringPiece rest(all);
    std::string name;
    std::string suffix;
    while (re2::RE2::FindAndConsume(&rest, pattern, &name, &suffix))
    {
        if (units.count(name))
            continue;
        if (suffix == ":Scoped")
        {
            units[name] = new ScopedUnit;
        }
        else if (suffix == ":First")
        {
            units[name] = new FirstUnit;
        }
        else
        {
            units[name] = new ComposerUnit;
            if (suffix.size() > 1)
                osg::notify(osg::WARN) << "** WARNING: Encountered unknown composer unit type '" << name << suffix
                                       << "'" << std::endl;
        }
    }
    for (std::string* text : {&vertexTemplate, &fragmentTemplate, &geometryTemplate})
        re2::RE2::GlobalReplace(text, pattern, "<\\1>");
}

void EffectComposer::addHeaderPlaceholders()
{
    struct Header
    {
        const char* name;
        std::string* text;
    };
    for (const Header& header : {Header{"VertexHeader", &vertexTemplate}, Header{"FragmentHeader", &fragmentTemplate},
                                 Header{"GeometryHeader", &geometryTemplate}})
    {
        if (units.count(header.name) || header.text->empty())
            continue;
        units[header.name] = new ComposerUnit;
        header.text->insert(0, std::string("<") + header.name + ">\n");
    }
}

void EffectComposer::addGlobals(std::istream& stream, const std::string& sourceName)
{
    quv::Block root;
    quv::parseBlocks(stream, sourceName, root);
    for (const quv::Block& child : root.children)
        if (child.name == "Global")
            addGlobal(osg::ref_ptr<ComposerGlobal>(ComposerGlobal::fromBlock(child)).get());
}

void EffectComposer::addGlobal(ComposerGlobal* global)
{
    if (!global)
        return;
    std::string code;
    for (const osg::ref_ptr<ShaderUnit>& unit : global->units)
        code += unit->code + "\n";
    for (const auto& entry : _globals)
        if (entry.first != global->getName() && entry.second->matches(code))
            global->includes.insert(entry.first);
    _globals[global->getName()] = global;
    clearPrograms();
    _globalSet.reset();
    _globalSetOrder.clear();
}

void EffectComposer::addEffect(Effect* effect)
{
    if (!effect)
        return;
    osg::ref_ptr<Effect>& entry = _effects[effect->typeId];
    if (entry == effect)
        return;
    // Keeps the replaced effect alive until it has forgotten this composer.
    const osg::ref_ptr<Effect> replaced = entry;
    if (replaced)
        replaced->removeComposer(this);
    entry = effect;
    effect->addComposer(this);
    clearPrograms();
    updateDefaultEffect();
}

void EffectComposer::removeEffect(Effect* effect)
{
    if (!effect)
        return;
    const auto found = _effects.find(effect->typeId);
    if (found == _effects.end() || found->second != effect)
        return;
    const osg::ref_ptr<Effect> removed = found->second;
    _effects.erase(found);
    removed->removeComposer(this);
    clearPrograms();
    updateDefaultEffect();
}

void EffectComposer::clearEffects()
{
    if (_effects.empty())
        return;
    std::map<int, osg::ref_ptr<Effect>> removed;
    removed.swap(_effects);
    for (const auto& entry : removed)
        entry.second->removeComposer(this);
    clearPrograms();
    updateDefaultEffect();
}

void EffectComposer::clearPrograms()
{
    std::lock_guard<std::mutex> lock(composerMutex());
    _programs.clear();
}

void EffectComposer::updateDefaultEffect()
{
    if (requireDefaultEffect)
        _hasOwnDefaultEffect = _effects.count(_defaultTypeId) != 0;
}

bool EffectComposer::hasDefaultEffect(const std::vector<Effect*>& effectList) const
{
    for (const Effect* effect : effectList)
        if (effect && effect->typeId == _defaultTypeId)
            return true;
    return false;
}

void EffectComposer::forgetEffect(const Effect* effect)
{
    std::lock_guard<std::mutex> lock(composerMutex());
    for (EffectComposer* composer : composers())
    {
        auto& programs = composer->_programs;
        for (auto entry = programs.begin(); entry != programs.end();)
            entry = entry->first.contains(effect) ? programs.erase(entry) : std::next(entry);
    }
}

EffectComposer* readComposer(std::istream& stream, const std::string& sourceName)
{
    quv::Block root;
    quv::parseBlocks(stream, sourceName, root);
    for (const quv::Block& child : root.children)
    {
        if (child.name != "Composer")
            continue;
        osg::ref_ptr<EffectComposer> composer = new EffectComposer;
        if (composer->load(child))
            return composer.release();
    }
    return nullptr;
}

} // namespace quvfx
