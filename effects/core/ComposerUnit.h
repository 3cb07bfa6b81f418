#pragma once
// The kinds of placeholder in a composer's templates, each joining the units
// gathered for it into the text put in its place:
//   "<Name>"         quvfx::ComposerUnit: each unit's code and a line feed;
//   "<Name:Scoped>"  quvfx::ScopedUnit: each unit's code in "{\n" ... "\n}\n";
//   "<Name:First>"   quvfx::FirstUnit: the first unit's code, no line feed.
// With no units every kind adds nothing.

#include <osg/Object>

#include <string>
#include <vector>

namespace quvfx {

class ShaderUnit;

class ComposerUnit : public osg::Object
{
public:
    ComposerUnit() = default;
    ComposerUnit(const ComposerUnit& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::Object(other, copyop)
    {
    }

    META_Object(quvfx, ComposerUnit)

    // Appends the units, in the given order, to the text.
    virtual void join(std::string& text, const std::vector<const ShaderUnit*>& units) const;

protected:
    ~ComposerUnit() override = default;
};

class ScopedUnit : public ComposerUnit
{
public:
    ScopedUnit() = default;
    ScopedUnit(const ScopedUnit& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : ComposerUnit(other, copyop)
    {
    }

    META_Object(quvfx, ScopedUnit)

    void join(std::string& text, const std::vector<const ShaderUnit*>& units) const override;

protected:
    ~ScopedUnit() override = default;
};

class FirstUnit : public ComposerUnit
{
public:
    FirstUnit() = default;
    FirstUnit(const FirstUnit& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : ComposerUnit(other, copyop)
    {
    }

    META_Object(quvfx, FirstUnit)

    void join(std::string& text, const std::vector<const ShaderUnit*>& units) const override;

protected:
    ~FirstUnit() override = default;
};

} // namespace quvfx
