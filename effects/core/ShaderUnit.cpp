#include "effects/core/ShaderUnit.h"

#include "effects/language/Block.h"

namespace quvfx {

ShaderUnit::ShaderUnit(const std::string& placeholder, const std::string& unitCode, int unitOrder)
    : order(unitOrder), code(unitCode)
{
    setName(placeholder);
}

ShaderUnit::ShaderUnit(const ShaderUnit& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), order(other.order), requiredModes(other.requiredModes), code(other.code)
{
}

ShaderUnit* ShaderUnit::fromSection(const quv::BlockSection& section)
{
    const std::vector<quv::Token>& values = section.values;
    if (values.empty() || !values[0].isName() || values[0].getText().empty())
        return nullptr;
    const int order = values.size() > 1 && values[1].type == quv::Token::Integer ? values[1].toInt(0) : 0;
    return new ShaderUnit(values[0].getText(), section.text, order);
}

int readModeBits(const quv::Block& block, const std::string& propertyName)
{
    int modes = 0;
    for (const quv::BlockProperty& property : block.properties)
    {
        if (property.name != propertyName || property.values.empty() ||
            property.values.front().type != quv::Token::Identifier)
            continue;
        const std::string& word = property.values.front().text;
        if (word == "Lighting")
            modes |= LightingMode;
        else if (word == "Fog")
            modes |= FogMode;
        else if (word == "Shadow")
            modes |= ShadowMode;
    }
    return modes;
}

void readShaderUnits(const quv::Block& block, ShaderUnitList& units)
{
    const int modes = readModeBits(block, "RequireMode");
    for (const quv::BlockSection& section : block.sections)
    {
        osg::ref_ptr<ShaderUnit> unit = ShaderUnit::fromSection(section);
        if (!unit)
            continue;
        unit->requiredModes = modes;
        units.push_back(unit);
    }
}

ShaderUnitList uniformDeclarationUnits(const std::string& glslType, const std::string& name)
{
    const std::string code = "uniform " + glslType + " " + name + ";";
    ShaderUnitList units;
    for (const char* header : {"VertexHeader", "FragmentHeader", "GeometryHeader"})
        units.push_back(new ShaderUnit(header, code, 0));
    return units;
}

} // namespace quvfx
