#pragma once
// quvfx::ComposerGlobal: a named group of units that a composition adds only
// when its name occurs as a whole word in the code gathered so far (and the
// globals it includes with it). The name is the object's name; it is matched
// literally ("\b" + the quoted name + "\b"), so "a.b" does not match "axb".

#include "effects/core/ShaderUnit.h"

#include <osg/Object>

#include <memory>
#include <set>
#include <string>

namespace re2 {
class RE2;
} // namespace re2

namespace quv {
struct Block;
} // namespace quv

namespace quvfx {

class ComposerGlobal : public osg::Object
{
public:
    ComposerGlobal();
    explicit ComposerGlobal(const std::string& globalName);
    // Shares the units; copies name and includes.
    ComposerGlobal(const ComposerGlobal& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ComposerGlobal)

    // The global of a "Global" block: named by its first value (an identifier
    // or a string), its units read as an effect's Shader block, its includes the
    // identifiers of its "Include" lines. Null for an empty name; null with
    // "** WARNING: Invalid composer global name '<name>'" for a name that
    // gives no pattern (text that is not UTF-8).
    static ComposerGlobal* fromBlock(const quv::Block& block);

    using osg::Object::setName;
    // Renames the global and its pattern.
    void setName(const std::string& name) override;
    // Whether the name occurs as a whole word in the text; false for an empty or unusable name.
    bool matches(const std::string& text) const;
    // The pattern's text; empty for an empty or unusable name.
    std::string getPatternText() const;

    ShaderUnitList units;
    // Names of globals added together with this one.
    std::set<std::string> includes;

protected:
    ~ComposerGlobal() override;

private:
    std::unique_ptr<re2::RE2> _pattern;
};

// A global declaring a uniform: the three header units of "uniform <type> <name>;".
ComposerGlobal* createUniformGlobal(const std::string& name, const std::string& glslType);

} // namespace quvfx
