// The typed property blocks of an effect text: value properties become
// uniforms, texture properties textures with a sampler uniform, and each
// declares itself in the headers so that effect code can use its name.

#include "effects/core/Effect.h"

#include "effects/language/Block.h"

#include <osg/Image>
#include <osg/Texture2D>
#include <osg/TextureCubeMap>
#include <osgDB/ReadFile>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quvfx {

namespace {

template <typename Array, typename T>
void fillArray(Array* array, const std::vector<T>& values)
{
    for (size_t i = 0; i < values.size() && i < array->size(); ++i)
        (*array)[i] = values[i];
}

// The leading numbers of the block's "value" line; one 0 when there are none.
template <typename T>
std::vector<T> leadingValues(const quv::Block& block)
{
    std::vector<T> values;
    if constexpr (std::is_same_v<T, float>)
        block.getFloats("value", values);
    else
        block.getInts("value", values);
    if (values.empty())
        values.push_back(T(0));
    return values;
}

// A uniform of the type holding the values (bools and ints are kept as ints).
template <typename T>
osg::ref_ptr<osg::Uniform> makeUniform(osg::Uniform::Type type, const std::string& name, const std::vector<T>& values)
{
    osg::ref_ptr<osg::Uniform> uniform = new osg::Uniform(type, name);
    if constexpr (std::is_same_v<T, float>)
        fillArray(uniform->getFloatArray(), values);
    else
        fillArray(uniform->getIntArray(), values);
    uniform->dirty();
    return uniform;
}

// A value property's uniform type and GLSL type by its number of values:
// the scalar for one, the vectors of 2, 3 and 4 for more (values after the
// fourth are ignored).
struct ValueKind
{
    osg::Uniform::Type types[4];
    const char* glslTypes[4];
    // Bools keep 1 for every value that is not 0.
    bool truthValues;
};

const ValueKind kBoolKind = {
    {osg::Uniform::BOOL, osg::Uniform::BOOL_VEC2, osg::Uniform::BOOL_VEC3, osg::Uniform::BOOL_VEC4},
    {"bool", "bvec2", "bvec3", "bvec4"},
    true};
const ValueKind kIntKind = {
    {osg::Uniform::INT, osg::Uniform::INT_VEC2, osg::Uniform::INT_VEC3, osg::Uniform::INT_VEC4},
    {"int", "ivec2", "ivec3", "ivec4"},
    false};
const ValueKind kFloatKind = {
    {osg::Uniform::FLOAT, osg::Uniform::FLOAT_VEC2, osg::Uniform::FLOAT_VEC3, osg::Uniform::FLOAT_VEC4},
    {"float", "vec2", "vec3", "vec4"},
    false};

// The uniform of a value property block with its GLSL type; a null uniform for a block without a name.
template <typename T>
std::pair<osg::ref_ptr<osg::Uniform>, std::string> valueProperty(const quv::Block& block, const ValueKind& kind)
{
    const std::string name = block.valueName();
    if (name.empty())
        return {};
    std::vector<T> values = leadingValues<T>(block);
    if (kind.truthValues)
        for (T& value : values)
            value = value != T(0) ? T(1) : T(0);
    const size_t index = std::min<size_t>(values.size(), 4) - 1;
    return {makeUniform(kind.types[index], name, values), kind.glslTypes[index]};
}

// A channel of a colour texture: the value times 255, rounded half away from zero, within 0..255.
unsigned char colourByte(float value)
{
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    return static_cast<unsigned char>(std::lround(std::min(scaled, 255.0f)));
}

// A 1x1 image of the block's "color": three values give RGB, four or more
// RGBA; null for fewer than three.
osg::ref_ptr<osg::Image> colourImage(const quv::Block& block)
{
    std::vector<float> colour;
    block.getFloats("color", colour);
    if (colour.size() < 3)
        return nullptr;
    const int channels = colour.size() == 3 ? 3 : 4;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(1, 1, 1, channels == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE);
    for (int i = 0; i < channels; ++i)
        image->data()[i] = colourByte(colour[i]);
    return image;
}

void setColourTextureState(osg::Texture* texture)
{
    for (auto axis : {osg::Texture::WRAP_S, osg::Texture::WRAP_T, osg::Texture::WRAP_R})
        texture->setWrap(axis, osg::Texture::REPEAT);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
}

osg::ref_ptr<osg::Texture2D> fileTexture(const quv::Block& block)
{
    const std::string file = block.getString("file", "");
    if (file.empty())
        return nullptr;
    osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(file);
    if (!image)
        return nullptr;
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    texture->setResizeNonPowerOfTwoHint(false);
    const auto wrap = block.getLowerString("wrap", "clamp") == "repeat" ? osg::Texture::REPEAT
                                                                        : osg::Texture::CLAMP_TO_EDGE;
    for (auto axis : {osg::Texture::WRAP_S, osg::Texture::WRAP_T, osg::Texture::WRAP_R})
        texture->setWrap(axis, wrap);
    const std::string filter = block.getLowerString("filter", "mipmap");
    osg::Texture::FilterMode minFilter = osg::Texture::LINEAR_MIPMAP_LINEAR;
    osg::Texture::FilterMode magFilter = osg::Texture::LINEAR;
    if (filter == "nearest")
        minFilter = magFilter = osg::Texture::NEAREST;
    else if (filter == "linear")
        minFilter = osg::Texture::LINEAR;
    texture->setFilter(osg::Texture::MIN_FILTER, minFilter);
    texture->setFilter(osg::Texture::MAG_FILTER, magFilter);
    return texture;
}

osg::ref_ptr<osg::Texture2D> colourTexture2D(const quv::Block& block)
{
    osg::ref_ptr<osg::Image> image = colourImage(block);
    if (!image)
        return nullptr;
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    setColourTextureState(texture.get());
    return texture;
}

osg::ref_ptr<osg::TextureCubeMap> colourTextureCube(const quv::Block& block)
{
    osg::ref_ptr<osg::Image> image = colourImage(block);
    if (!image)
        return nullptr;
    osg::ref_ptr<osg::TextureCubeMap> texture = new osg::TextureCubeMap;
    for (unsigned face = 0; face < 6; ++face)
        texture->setImage(face, image.get());
    setColourTextureState(texture.get());
    return texture;
}

std::string texCoordDefine(const std::string& name, int coordUnit)
{
    return "#define uv" + name + " quvfx_TexCoord" + std::to_string(coordUnit) + "\n";
}

} // namespace

void Effect::readBoolProperty(const quv::Block& block)
{
    addDeclaredUniform(valueProperty<int>(block, kBoolKind));
}

void Effect::readIntProperty(const quv::Block& block)
{
    addDeclaredUniform(valueProperty<int>(block, kIntKind));
}

void Effect::readFloatProperty(const quv::Block& block)
{
    addDeclaredUniform(valueProperty<float>(block, kFloatKind));
}

void Effect::readMatrixProperty(const quv::Block& block, int dimension)
{
    const std::string name = block.valueName();
    if (name.empty() || dimension < 2 || dimension > 4)
        return;
    std::vector<float> values;
    block.getFloats("value", values);
    static const osg::Uniform::Type types[] = {osg::Uniform::FLOAT_MAT2, osg::Uniform::FLOAT_MAT3,
                                               osg::Uniform::FLOAT_MAT4};
    // The identity, unless the text gives every element (in storage order, row by row).
    std::vector<float> elements(static_cast<size_t>(dimension * dimension), 0.0f);
    for (int i = 0; i < dimension; ++i)
        elements[static_cast<size_t>(i * dimension + i)] = 1.0f;
    if (values.size() >= elements.size())
        std::copy_n(values.begin(), elements.size(), elements.begin());
    addDeclaredUniform({makeUniform(types[dimension - 2], name, elements), "mat" + std::to_string(dimension)});
}

void Effect::readTexture2DProperty(const quv::Block& block, bool shadow)
{
    const std::string name = block.valueName();
    if (name.empty())
        return;
    const int unit = block.getInt("unit", -1);
    const int coordUnit = block.getInt("coordUnit", shadow ? -1 : 0);
    // Sets above 7 use set 7, in the modify define as in the macro; negative ones stay.
    const int coordSet = std::min(coordUnit, 7);
    std::string declaration;
    if (coordUnit >= 0)
    {
        if (block.hasValue("coordUnit", "modify", 1))
            units.push_back(new ShaderUnit(
                "FragmentHeader", "#define QUVFX_TEXCOORD" + std::to_string(coordSet) + "_MODIFY\n", -10));
        declaration = texCoordDefine(name, coordSet);
        units.push_back(new ShaderUnit("VertexHeader", declaration, 0));
    }
    declaration += (shadow ? "uniform sampler2DShadow " : "uniform sampler2D ") + name + ";\n";
    units.push_back(new ShaderUnit("FragmentHeader", declaration, 0));

    osg::ref_ptr<osg::Texture2D> texture = fileTexture(block);
    if (!texture)
        texture = colourTexture2D(block);
    if (texture && shadow)
        texture->setShadowComparison(true);
    addTextureProperty(name, unit, coordSet, texture.get());
}

void Effect::readTextureCubeProperty(const quv::Block& block)
{
    const std::string name = block.valueName();
    if (name.empty())
        return;
    const int unit = block.getInt("unit", -1);
    const int coordUnit = block.getInt("coordUnit", -1);
    const int coordSet = std::min(coordUnit, 7);
    std::string declaration = "uniform samplerCube " + name + ";\n";
    if (coordUnit >= 0)
        declaration += texCoordDefine(name, coordSet);
    units.push_back(new ShaderUnit("FragmentHeader", declaration, 0));
    osg::ref_ptr<osg::TextureCubeMap> texture = colourTextureCube(block);
    addTextureProperty(name, unit, coordSet, texture.get());
}

void Effect::addDeclaredUniform(const std::pair<osg::ref_ptr<osg::Uniform>, std::string>& declared)
{
    osg::Uniform* uniform = declared.first.get();
    if (!uniform)
        return;
    const ShaderUnitList declarations = uniformDeclarationUnits(declared.second, uniform->getName());
    units.insert(units.end(), declarations.begin(), declarations.end());
    uniforms[uniform->getName()] = uniform;
}

void Effect::addTextureProperty(const std::string& name, int unit, int coordUnit, osg::Texture* texture)
{
    osg::ref_ptr<TextureProperty> property = new TextureProperty;
    property->unit = unit;
    property->coordUnit = coordUnit;
    property->texture = texture;
    property->sampler = new osg::Uniform(name.c_str(), unit);
    textures[name] = property;
}

} // namespace quvfx
