#pragma once
// quvfx::ShaderUnit: one piece of GLSL for one placeholder of a composer's
// templates. The placeholder's name is the object's name (getName). A unit
// takes part in a composition only when the composition has every mode bit
// the unit requires (Lighting 1, Fog 2, Shadow 4); within its placeholder the
// units are sorted by order, lower first.
//
// Units come from raw sections of effect and composer texts (readShaderUnits)
// and from the declarations the effect system writes itself.

#include <osg/Object>
#include <osg/ref_ptr>

#include <string>
#include <vector>

namespace quv {
struct Block;
struct BlockSection;
} // namespace quv

namespace quvfx {

// Mode bits of effects, composers and compositions.
enum Mode
{
    LightingMode = 1,
    FogMode = 2,
    ShadowMode = 4
};

class ShaderUnit : public osg::Object
{
public:
    ShaderUnit() = default;
    // A unit for the placeholder with the code and order; no required modes.
    ShaderUnit(const std::string& placeholder, const std::string& unitCode, int unitOrder);
    ShaderUnit(const ShaderUnit& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ShaderUnit)

    // The unit of a raw section: placeholder = the first value when it is an
    // identifier or a string, order = the second value when it is an integer
    // (else 0), code = the section's text. Null when there is no placeholder name.
    static ShaderUnit* fromSection(const quv::BlockSection& section);

    int order = 0;
    int requiredModes = 0;
    std::string code;

protected:
    ~ShaderUnit() override = default;
};

using ShaderUnitList = std::vector<osg::ref_ptr<ShaderUnit>>;

// The mode bits named by the first value of every property of that name
// ("Lighting", "Fog" or "Shadow", identifiers only; other values add nothing).
int readModeBits(const quv::Block& block, const std::string& propertyName);

// Appends a unit for every raw section of the block that names one (see
// ShaderUnit::fromSection), each requiring the modes of the block's
// "RequireMode" lines (Lighting, Fog, Shadow; other words add nothing).
void readShaderUnits(const quv::Block& block, ShaderUnitList& units);

// The three units that declare a uniform for the vertex, fragment and
// geometry headers, in that order: "uniform <type> <name>;", order 0.
ShaderUnitList uniformDeclarationUnits(const std::string& glslType, const std::string& name);

} // namespace quvfx
