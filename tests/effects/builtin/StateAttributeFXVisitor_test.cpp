// The fixed-function conversion as text: the effect each drawable gets for its
// material, texture stages, combiners and coordinate generation, the uniforms
// beside it, shared state sets cloned, text left alone, and a second run that
// changes nothing.

#include "effects/builtin/GeneratedEffects.h"
#include "effects/builtin/StateAttributeFXVisitor.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/TexEnv>
#include <osg/TexEnvCombine>
#include <osg/TexGen>
#include <osg/Texture2D>
#include <osgText/Text>

#include <gtest/gtest.h>

#include <functional>

namespace {

int defaultTypeId()
{
    return quvfx::Effect::getTypeID("default", true);
}

// The default-Type effect on the drawable's own state set, or null.
const quvfx::EffectAttribute* generatedOf(const osg::Drawable& drawable)
{
    const osg::StateSet* stateSet = drawable.getStateSet();
    return stateSet ? dynamic_cast<const quvfx::EffectAttribute*>(
                          stateSet->getAttribute(static_cast<osg::StateAttribute::Type>(defaultTypeId())))
                    : nullptr;
}

// The code of the effect's units of the placeholder, one unit a line group.
std::string unitsOf(const quvfx::EffectAttribute& attribute, const std::string& placeholder)
{
    std::string code;
    for (const auto& unit : attribute.effect->units)
        if (unit->getName() == placeholder)
            code += unit->code + "|";
    return code;
}

struct Scene
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;

    Scene()
    {
        root->addChild(geode.get());
        geode->addDrawable(quad.get());
    }

    void convert(int flags) { applyGeneratedEffects(root.get(), nullptr, &quvfx::EffectCache::instance(), flags, "", 4); }
};

const char* const kHeader = "#ifdef QUVFX_LIGHTING\n#define FFPrimaryColor (gl_FrontMaterial.diffuse)\n#else\n"
                            "#define FFPrimaryColor (quvfx_VertexColor)\n#endif\n|";

TEST(FixedFunctionConversion, MaterialUnitsFollowTheFlags)
{
    Scene plain;
    plain.convert(0x800);
    const quvfx::EffectAttribute* textures = generatedOf(*plain.quad);
    ASSERT_NE(nullptr, textures);
    EXPECT_EQ(kHeader, unitsOf(*textures, "FragmentHeader"));
    EXPECT_EQ("vec4 source = vec4(1.0);\nvec4 diffuse = FFPrimaryColor;\nm.diffuse = diffuse.rgb;\nm.alpha = diffuse.a;\n|",
              unitsOf(*textures, "Material"));

    Scene material;
    material.convert(0x1000);
    const quvfx::EffectAttribute* colours = generatedOf(*material.quad);
    ASSERT_NE(nullptr, colours);
    EXPECT_EQ("m.emission = gl_FrontMaterial.emission.rgb;\n|m.specular = gl_FrontMaterial.specular.rgb;\n|"
              "m.shininess = gl_FrontMaterial.shininess;\n|m.diffuse = FFPrimaryColor.rgb;\nm.alpha = FFPrimaryColor.a;\n|",
              unitsOf(*colours, "Material"));
    EXPECT_EQ("Fixed Function Generated", colours->effect->getName());
}

struct TextureCase
{
    const char* what;
    std::function<void(osg::StateSet&)> setUp;
    const char* lines;
    std::vector<std::string> uniforms;
};

TEST(FixedFunctionConversion, TextureStagesBecomeSamplingAndCombiningLines)
{
    const auto texture = [](osg::StateSet& s, unsigned unit) {
        s.setTextureAttributeAndModes(unit, new osg::Texture2D, osg::StateAttribute::ON);
    };
    const std::vector<TextureCase> cases = {
        {"unit 0 without environment", [&](osg::StateSet& s) { texture(s, 0); },
         "source = texture2D(FFTexture0,uvFFTexture0);\ndiffuse *= source;\n", {"FFTexture0"}},
        {"texture mode off", [&](osg::StateSet& s) {
             s.setTextureAttributeAndModes(0, new osg::Texture2D, osg::StateAttribute::OFF);
         }, "", {}},
        {"decal", [&](osg::StateSet& s) {
             texture(s, 0);
             s.setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::DECAL));
         }, "source = texture2D(FFTexture0,uvFFTexture0);\n"
            "diffuse.rgb = ((1.0 - source.a) * diffuse.rgb) + (source.rgb * source.a);\n", {"FFTexture0"}},
        {"blend", [&](osg::StateSet& s) {
             texture(s, 0);
             s.setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::BLEND));
         }, "source = texture2D(FFTexture0,uvFFTexture0);\n"
            "diffuse.rgb = ((vec3(1.0) - source.rgb) * diffuse.rgb) + (source.rgb * FFBlendColor0.rgb);\n"
            "diffuse.a *= source.a;\n", {"FFBlendColor0", "FFTexture0"}},
        {"sphere map", [&](osg::StateSet& s) {
             texture(s, 0);
             osg::TexGen* gen = new osg::TexGen;
             gen->setMode(osg::TexGen::SPHERE_MAP);
             s.setTextureAttribute(0, gen);
         }, "source = texture2D(FFTexture0,quvfx_SphereReflect);\ndiffuse *= source;\n", {"FFTexture0"}},
        {"combiner on unit 1", [&](osg::StateSet& s) {
             texture(s, 1);
             osg::TexEnvCombine* combine = new osg::TexEnvCombine;
             combine->setCombine_RGB(GL_MODULATE);
             combine->setSource0_RGB(GL_TEXTURE);
             combine->setOperand0_RGB(GL_SRC_COLOR);
             combine->setSource1_RGB(GL_CONSTANT);
             combine->setOperand1_RGB(GL_SRC_COLOR);
             combine->setCombine_Alpha(GL_REPLACE);
             combine->setSource0_Alpha(GL_PREVIOUS);
             combine->setOperand0_Alpha(GL_ONE_MINUS_SRC_ALPHA);
             combine->setScale_RGB(2.0f);
             s.setTextureAttribute(1, combine);
         }, "source = texture2D(FFTexture1,uvFFTexture1);\ndiffuse.rgb = source.rgb * FFConstantColor1.rgb;\n"
            "diffuse.rgb *= 2.00;\ndiffuse.a = (1.0 - diffuse.a);\n", {"FFConstantColor1", "FFTexture1"}},
    };
    for (const TextureCase& c : cases)
    {
        Scene scene;
        c.setUp(*scene.quad->getOrCreateStateSet());
        scene.convert(0x800);
        const quvfx::EffectAttribute* generated = generatedOf(*scene.quad);
        ASSERT_NE(nullptr, generated) << c.what;
        EXPECT_EQ(std::string("vec4 source = vec4(1.0);\nvec4 diffuse = FFPrimaryColor;\n") + c.lines +
                      "m.diffuse = diffuse.rgb;\nm.alpha = diffuse.a;\n|",
                  unitsOf(*generated, "Material"))
            << c.what;
        std::vector<std::string> uniforms;
        for (const auto& entry : scene.quad->getStateSet()->getUniformList())
            uniforms.push_back(entry.first);
        EXPECT_EQ(c.uniforms, uniforms) << c.what;
        for (const std::string& name : c.uniforms)
            EXPECT_EQ(1u, generated->effect->uniforms.count(name) + generated->effect->textures.count(name))
                << c.what << ": " << name;
    }
}

TEST(FixedFunctionConversion, EqualDrawablesShareOneEffectAndASharedStateSetIsCloned)
{
    Scene scene;
    osg::ref_ptr<osg::Geometry> second = new osg::Geometry;
    osg::ref_ptr<osg::StateSet> shared = new osg::StateSet;
    shared->setTextureAttributeAndModes(0, new osg::Texture2D, osg::StateAttribute::ON);
    scene.quad->setStateSet(shared.get());
    second->setStateSet(shared.get());
    scene.geode->addDrawable(second.get());
    scene.convert(0x1800);
    ASSERT_NE(nullptr, generatedOf(*scene.quad));
    EXPECT_NE(shared.get(), scene.quad->getStateSet());
    EXPECT_EQ(generatedOf(*scene.quad), generatedOf(*second));
    // The first drawable got a clone; the second, then the set's only parent, keeps it.
    EXPECT_EQ(shared.get(), second->getStateSet());
    EXPECT_EQ(1u, shared->getNumParents());
}

TEST(FixedFunctionConversion, TextAndConvertedPartsAreLeftAlone)
{
    Scene scene;
    osg::ref_ptr<osgText::Text> text = new osgText::Text;
    scene.geode->addDrawable(text.get());
    scene.convert(0x1800);
    EXPECT_EQ(nullptr, generatedOf(*text));
    const quvfx::EffectAttribute* first = generatedOf(*scene.quad);
    ASSERT_NE(nullptr, first);
    const unsigned uniforms = scene.quad->getStateSet()->getUniformList().size();
    const unsigned attributes = scene.quad->getStateSet()->getAttributeList().size();

    // A second run with other flags changes nothing.
    scene.convert(0x1000);
    EXPECT_EQ(first, generatedOf(*scene.quad));
    EXPECT_EQ(uniforms, scene.quad->getStateSet()->getUniformList().size());
    EXPECT_EQ(attributes, scene.quad->getStateSet()->getAttributeList().size());

    // A group holding a default effect protects its subgraph; a geode does not.
    Scene below;
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(below.geode.get());
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(group.get());
    const_cast<quvfx::EffectAttribute*>(first)->setOnStateSet(group->getOrCreateStateSet(), osg::StateAttribute::ON);
    applyGeneratedEffects(root.get(), nullptr, nullptr, 0x800, "", 4);
    EXPECT_EQ(nullptr, generatedOf(*below.quad));

    Scene inGeode;
    const_cast<quvfx::EffectAttribute*>(first)->setOnStateSet(inGeode.geode->getOrCreateStateSet(),
                                                              osg::StateAttribute::ON);
    inGeode.convert(0x800);
    EXPECT_NE(nullptr, generatedOf(*inGeode.quad));
}

TEST(FixedFunctionConversion, CombinerArguments)
{
    EXPECT_EQ("source.rgb", StateAttributeFXVisitor::rgbArgument(GL_TEXTURE, GL_SRC_COLOR));
    EXPECT_EQ("(vec3(1.0) - constant.rgb)", StateAttributeFXVisitor::rgbArgument(GL_CONSTANT, GL_ONE_MINUS_SRC_COLOR));
    EXPECT_EQ("FFPrimaryColor.aaa", StateAttributeFXVisitor::rgbArgument(GL_PRIMARY_COLOR, GL_SRC_ALPHA));
    EXPECT_EQ("(vec3(1.0) - diffuse.aaa)", StateAttributeFXVisitor::rgbArgument(GL_PREVIOUS, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ("source.rgb", StateAttributeFXVisitor::rgbArgument(GL_TEXTURE3, 0));
    EXPECT_EQ("source.a", StateAttributeFXVisitor::alphaArgument(GL_TEXTURE, GL_SRC_ALPHA));
    EXPECT_EQ("(1.0 - constant.a)", StateAttributeFXVisitor::alphaArgument(GL_CONSTANT, GL_ONE_MINUS_SRC_ALPHA));
}

} // namespace
