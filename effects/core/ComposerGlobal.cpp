#include "effects/core/ComposerGlobal.h"

#include "effects/language/Block.h"

#include <osg/Notify>

#include <re2/re2.h>

namespace quvfx {

ComposerGlobal::ComposerGlobal() = default;

ComposerGlobal::ComposerGlobal(const std::string& globalName)
{
    setName(globalName);
}

ComposerGlobal::ComposerGlobal(const ComposerGlobal& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), units(other.units), includes(other.includes)
{
    setName(other.getName());
}

ComposerGlobal::~ComposerGlobal() = default;

void ComposerGlobal::setName(const std::string& name)
{
    osg::Object::setName(name);
    _pattern.reset();
    if (name.empty())
        return;
    re2::RE2::Options options;
    options.set_log_errors(false);
    // Quoted: a name is matched as written, never as an expression.
    auto pattern = std::make_unique<re2::RE2>("\\b" + re2::RE2::QuoteMeta(name) + "\\b", options);
    if (pattern->ok())
        _pattern = std::move(pattern);
}

bool ComposerGlobal::matches(const std::string& text) const
{
    return _pattern && re2::RE2::PartialMatch(text, *_pattern);
}

std::string ComposerGlobal::getPatternText() const
{
    return _pattern ? _pattern->pattern() : std::string();
}

ComposerGlobal* ComposerGlobal::fromBlock(const quv::Block& block)
{
    const std::string name = block.valueName();
    if (name.empty())
        return nullptr;
    osg::ref_ptr<ComposerGlobal> global = new ComposerGlobal(name);
    if (!global->_pattern)
    {
        osg::notify(osg::WARN) << "** WARNING: Invalid composer global name '" << name << "'" << std::endl;
        return nullptr;
    }
    readShaderUnits(block, global->units);
    for (const quv::BlockProperty& property : block.properties)
        if (property.name == "Include")
            for (const quv::Token& value : property.values)
                if (value.type == quv::Token::Identifier)
                    global->includes.insert(value.text);
    return global.release();
}

ComposerGlobal* createUniformGlobal(const std::string& name, const std::string& glslType)
{
    auto* global = new ComposerGlobal(name);
    global->units = uniformDeclarationUnits(glslType, name);
    return global;
}

} // namespace quvfx
