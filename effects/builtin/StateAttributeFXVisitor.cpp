#include "effects/builtin/StateAttributeFXVisitor.h"

#include "effects/builtin/AttributeReaders.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "platform/StringUtils.h"
#include "scene/PostLoadVisitor.h"

#include <osg/Drawable>
#include <osg/StateSet>
#include <osg/TexEnv>
#include <osg/TexEnvCombine>
#include <osg/TexGen>
#include <osg/Texture>
#include <osg/TextureCubeMap>
#include <osgText/TextBase>

namespace {

// The GLSL value a combiner source reads; a source naming another unit's texture reads this unit's sample.
std::string sourceName(GLint source)
{
    switch (source)
    {
    case GL_CONSTANT:
        return "constant";
    case GL_PRIMARY_COLOR:
        return "FFPrimaryColor";
    case GL_PREVIOUS:
        return "diffuse";
    default:
        return "source";
    }
}

// The effect text being written for one drawable.
struct EffectText
{
    std::string properties;
    std::string textureLines;

    void property(const std::string& line) { properties += line + "\n"; }
    void line(const std::string& code) { textureLines += code + "\n"; }
};

std::string combineLine(const char* target, GLint mode, const std::string a[3], bool rgb)
{
    const std::string one = rgb ? "(vec3(1.0) - " : "(1.0 - ";
    switch (mode)
    {
    case GL_REPLACE:
        return target + a[0] + ";";
    case GL_MODULATE:
        return target + a[0] + " * " + a[1] + ";";
    case GL_ADD:
        return target + a[0] + " + " + a[1] + ";";
    case GL_ADD_SIGNED:
        return target + a[0] + " + " + a[1] + " - 0.5;";
    case GL_INTERPOLATE:
        return target + a[0] + " * " + a[2] + " + " + a[1] + " * " + one + a[2] + ");";
    case GL_SUBTRACT:
        return target + a[0] + " - " + a[1] + ";";
    default:
        // The dot products have no line.
        return std::string();
    }
}

// The combiner's lines of unit i; its constant colour becomes a property and a uniform when used.
void combinerLines(const osg::TexEnvCombine& combine, unsigned unit, osg::StateSet& target, EffectText& text)
{
    const std::string rgb[3] = {
        StateAttributeFXVisitor::rgbArgument(combine.getSource0_RGB(), combine.getOperand0_RGB()),
        StateAttributeFXVisitor::rgbArgument(combine.getSource1_RGB(), combine.getOperand1_RGB()),
        StateAttributeFXVisitor::rgbArgument(combine.getSource2_RGB(), combine.getOperand2_RGB())};
    const std::string alpha[3] = {
        StateAttributeFXVisitor::alphaArgument(combine.getSource0_Alpha(), combine.getOperand0_Alpha()),
        StateAttributeFXVisitor::alphaArgument(combine.getSource1_Alpha(), combine.getOperand1_Alpha()),
        StateAttributeFXVisitor::alphaArgument(combine.getSource2_Alpha(), combine.getOperand2_Alpha())};
    std::string lines;
    auto add = [&lines](const std::string& line) {
        if (!line.empty())
            lines += line + "\n";
    };
    add(combineLine("diffuse.rgb = ", combine.getCombine_RGB(), rgb, true));
    if (combine.getScale_RGB() != 1.0f)
        add(quv::format("diffuse.rgb *= %.2f;", combine.getScale_RGB()));
    add(combineLine("diffuse.a = ", combine.getCombine_Alpha(), alpha, false));
    if (combine.getScale_Alpha() != 1.0f)
        add(quv::format("diffuse.a *= %.2f;", combine.getScale_Alpha()));
    if (lines.find("constant") != std::string::npos)
    {
        const std::string name = quv::format("FFConstantColor%u", unit);
        text.property("Float " + name + " { value 0 0 0 0 }");
        target.addUniform(new osg::Uniform(name.c_str(), combine.getConstantColor()));
        quv::replaceAll(lines, "constant", name);
    }
    text.textureLines += lines;
}

void texEnvLines(const osg::TexEnv& texEnv, unsigned unit, osg::StateSet& target, EffectText& text)
{
    switch (texEnv.getMode())
    {
    case osg::TexEnv::ADD:
        text.line("diffuse += source;");
        break;
    case osg::TexEnv::BLEND:
    {
        const std::string name = quv::format("FFBlendColor%u", unit);
        text.line("diffuse.rgb = ((vec3(1.0) - source.rgb) * diffuse.rgb) + (source.rgb * " + name + ".rgb);");
        text.line("diffuse.a *= source.a;");
        text.property("Float " + name + " { value 0 0 0 0 }");
        target.addUniform(new osg::Uniform(name.c_str(), texEnv.getColor()));
        break;
    }
    case osg::TexEnv::REPLACE:
        text.line("diffuse = source;");
        break;
    case osg::TexEnv::MODULATE:
        text.line("diffuse *= source;");
        break;
    case osg::TexEnv::DECAL:
        text.line("diffuse.rgb = ((1.0 - source.a) * diffuse.rgb) + (source.rgb * source.a);");
        break;
    default:
        break;
    }
}

// The sampling line and texture property of unit i.
void samplingLines(const osg::StateSet& effective, const osg::Texture& texture, unsigned unit, EffectText& text)
{
    const std::string name = quv::format("FFTexture%u", unit);
    if (texture.getTextureTarget() == GL_TEXTURE_CUBE_MAP)
    {
        // The 3ds Max exporter's cube maps are turned relative to ours.
        const char* turn = isMaxExporterCubemap(&texture) ? "*vec3(1.0,-1.0,-1.0)" : "";
        text.line("source = textureCube(" + name + ", quvfx_CubeReflect" + turn + ");");
        text.property("TextureCube " + name + " { }");
        return;
    }
    const auto* texGen = dynamic_cast<const osg::TexGen*>(effective.getTextureAttribute(unit, osg::StateAttribute::TEXGEN));
    const int mode = texGen ? static_cast<int>(texGen->getMode()) : 0;
    int coordUnit = -1;
    if (mode == osg::TexGen::EYE_LINEAR || mode == osg::TexGen::OBJECT_LINEAR)
    {
        text.line("source = texture2D(" + name + ",quvfx_ScreenPos);");
    }
    else if (mode == osg::TexGen::SPHERE_MAP || mode == osg::TexGen::NORMAL_MAP || mode == osg::TexGen::REFLECTION_MAP)
    {
        text.line("source = texture2D(" + name + ",quvfx_SphereReflect);");
    }
    else
    {
        text.line("source = texture2D(" + name + ",uv" + name + ");");
        coordUnit = static_cast<int>(unit);
    }
    text.property("Texture2D " + name + " { coordUnit " + std::to_string(coordUnit) + " }");
}

void textureUnitLines(const osg::StateSet& effective, unsigned unit, osg::StateSet& target, EffectText& text)
{
    const auto* texture = dynamic_cast<const osg::Texture*>(effective.getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
    if (!texture || !(effective.getTextureMode(unit, texture->getTextureTarget()) & osg::StateAttribute::ON))
        return;
    samplingLines(effective, *texture, unit, text);
    target.addUniform(new osg::Uniform(quv::format("FFTexture%u", unit).c_str(), static_cast<int>(unit)));
    const osg::StateAttribute* environment = effective.getTextureAttribute(unit, osg::StateAttribute::TEXENV);
    if (const auto* combine = dynamic_cast<const osg::TexEnvCombine*>(environment))
        combinerLines(*combine, unit, target, text);
    else if (const auto* texEnv = dynamic_cast<const osg::TexEnv*>(environment))
        texEnvLines(*texEnv, unit, target, text);
    else
        text.line("diffuse *= source;");
}

// The state in force at the drawable: every state set on the path, then its own.
osg::ref_ptr<osg::StateSet> effectiveState(const osg::NodePath& path, const osg::Drawable& drawable)
{
    osg::ref_ptr<osg::StateSet> effective = new osg::StateSet;
    for (const osg::Node* node : path)
        if (const osg::StateSet* stateSet = node->getStateSet())
            effective->merge(*stateSet);
    if (const osg::StateSet* own = drawable.getStateSet())
        effective->merge(*own);
    return effective;
}

// The drawable's own state set, made when missing and cloned when shared.
osg::StateSet* targetState(osg::Drawable& drawable)
{
    osg::StateSet* stateSet = drawable.getOrCreateStateSet();
    if (stateSet->getNumParents() > 1)
    {
        stateSet = static_cast<osg::StateSet*>(stateSet->clone(osg::CopyOp()));
        drawable.setStateSet(stateSet);
    }
    return stateSet;
}

std::string shaderText(int flags, const osg::StateSet& effective, osg::StateSet& target, EffectText& text)
{
    std::string shader = "BEGIN FragmentHeader 100\n"
                         "#ifdef QUVFX_LIGHTING\n"
                         "#define FFPrimaryColor (gl_FrontMaterial.diffuse)\n"
                         "#else\n"
                         "#define FFPrimaryColor (quvfx_VertexColor)\n"
                         "#endif\n"
                         "END\n";
    if (flags & 0x1000)
        shader += "BEGIN Material 40\nm.emission = gl_FrontMaterial.emission.rgb;\nEND\n"
                  "BEGIN Material 50\nm.specular = gl_FrontMaterial.specular.rgb;\nEND\n"
                  "BEGIN Material 70\nm.shininess = gl_FrontMaterial.shininess;\nEND\n";
    if (flags & 0x800)
    {
        const unsigned units = static_cast<unsigned>(effective.getTextureAttributeList().size());
        for (unsigned unit = 0; unit < units; ++unit)
            textureUnitLines(effective, unit, target, text);
        shader += "BEGIN Material 20\nvec4 source = vec4(1.0);\nvec4 diffuse = FFPrimaryColor;\n" + text.textureLines +
                  "m.diffuse = diffuse.rgb;\nm.alpha = diffuse.a;\nEND\n";
    }
    else
    {
        shader += "BEGIN Material 20\nm.diffuse = FFPrimaryColor.rgb;\nm.alpha = FFPrimaryColor.a;\nEND\n";
    }
    return shader;
}

} // namespace

StateAttributeFXVisitor::StateAttributeFXVisitor(const std::string& name, unsigned nameFlags, int flags,
                                                 quvfx::EffectComposerAttribute* composerAttribute,
                                                 quvfx::EffectCache* effectCache)
    : quvosg::NamedNodeVisitor(name, nameFlags), flags(flags), composerAttribute(composerAttribute),
      effectCache(effectCache), defaultTypeId(quvfx::Effect::getTypeID("default", true))
{
}

bool StateAttributeFXVisitor::holdsDefaultEffect(const osg::StateSet* stateSet) const
{
    // Looked up by type: the type lists of state sets must not be read here,
    // since effect types lie outside OpenSceneGraph's enumeration.
    return stateSet && stateSet->getAttribute(static_cast<osg::StateAttribute::Type>(defaultTypeId));
}

void StateAttributeFXVisitor::apply(osg::Node& node)
{
    if (holdsDefaultEffect(node.getStateSet()))
        return;
    quvosg::NamedNodeVisitor::apply(node);
}

bool StateAttributeFXVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (holdsDefaultEffect(drawable.getStateSet()) || dynamic_cast<osgText::TextBase*>(&drawable))
        return true;
    const osg::ref_ptr<osg::StateSet> effective = effectiveState(getNodePath(), drawable);
    osg::StateSet* target = targetState(drawable);
    EffectText text;
    const std::string shader = shaderText(flags, *effective, *target, text);
    const std::string effectText =
        "Effect \"Fixed Function Generated\" {\n" + text.properties + "Shader {\n" + shader + "}\n}\n";
    const osg::ref_ptr<quvfx::EffectAttribute> attribute =
        effectCache ? effectCache->getEffect(effectText)
                    : osg::ref_ptr<quvfx::EffectAttribute>(quvfx::createEffectAttribute(effectText));
    if (!attribute)
        return true;
    if (composerAttribute)
        composerAttribute->setOnStateSet(target, osg::StateAttribute::ON);
    attribute->setOnStateSet(target, osg::StateAttribute::ON);
    return true;
}

std::string StateAttributeFXVisitor::rgbArgument(GLint source, GLint operand)
{
    const std::string s = sourceName(source);
    switch (operand)
    {
    case GL_ONE_MINUS_SRC_COLOR:
        return "(vec3(1.0) - " + s + ".rgb)";
    case GL_SRC_ALPHA:
        return s + ".aaa";
    case GL_ONE_MINUS_SRC_ALPHA:
        return "(vec3(1.0) - " + s + ".aaa)";
    default:
        return s + ".rgb";
    }
}

std::string StateAttributeFXVisitor::alphaArgument(GLint source, GLint operand)
{
    const std::string s = sourceName(source);
    return operand == GL_ONE_MINUS_SRC_ALPHA ? "(1.0 - " + s + ".a)" : s + ".a";
}
