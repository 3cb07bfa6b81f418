// The texture units the shader composer gives an effect's textures, applied
// for real on a GL context of the test's own: the free units below those the
// state tracks go first, highest first, then the count goes on upward.

#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/core/ShaderCache.h"
#include "effects/core/ShaderComposer.h"
#include "tests/effects/core/ComposerTexts.h"
#include "tests/render/quvosg/GLTestSupport.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Texture2D>

#include <map>
#include <string>
#include <vector>

namespace {

class ShaderComposerUnits : public quvtest::GLContextFixture
{
protected:
    // The composed program and its shaders go with the context.
    void releaseScene() override { quvfx::clearShaderCache(); }
};

osg::Texture2D* blankTexture()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE);
    return new osg::Texture2D(image.get());
}

// The texture bound to the 2D target of a unit.
GLint boundTexture2D(osg::GLExtensions& extensions, unsigned unit)
{
    extensions.glActiveTexture(GL_TEXTURE0 + unit);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

TEST_F(ShaderComposerUnits, FreeUnitsGoHighestFirstThenTheCountGoesOnUpward)
{
    const osg::ref_ptr<quvfx::EffectComposerAttribute> composer =
        quvfx::EffectCache::instance().getComposer(quvtest::kTestComposer);
    const osg::ref_ptr<quvfx::EffectAttribute> four = quvfx::EffectCache::instance().getEffect(
        "Effect Four {\n"
        "Texture2D A { color 1.0 0.0 0.0 }\nTexture2D B { color 0.0 1.0 0.0 }\n"
        "Texture2D C { color 0.0 0.0 1.0 }\nTexture2D D { color 1.0 1.0 1.0 }\n"
        "Shader {\nBEGIN FinalColor\n"
        "c = texture2D(A, vec2(0.5)) + texture2D(B, vec2(0.5)) + texture2D(C, vec2(0.5)) * texture2D(D, vec2(0.5));\n"
        "END\n}\n}\n");
    ASSERT_TRUE(composer.valid() && four.valid());
    ASSERT_EQ(4u, four->effect->textures.size());

    // Two state sets bind textures at units 0 and 1 while the state tracks four units.
    osg::ref_ptr<osg::StateSet> first = new osg::StateSet;
    first->setTextureAttribute(0, blankTexture());
    osg::ref_ptr<osg::StateSet> second = new osg::StateSet;
    second->setTextureAttribute(1, blankTexture());
    osg::ref_ptr<osg::StateSet> effects = new osg::StateSet;
    composer->setOnStateSet(effects.get(), osg::StateAttribute::ON);
    four->setOnStateSet(effects.get(), osg::StateAttribute::ON);
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    state->setFrameStamp(stamp.get());
    osg::ref_ptr<quvfx::ShaderComposer> shaderComposer = new quvfx::ShaderComposer(state.get());
    state->setShaderComposer(shaderComposer.get());
    state->setShaderCompositionEnabled(true);
    state->haveAppliedTextureAttribute(3, osg::StateAttribute::TEXTURE);
    ASSERT_EQ(4u, state->getTextureAttributeMapList().size());

    quvtest::NotifyCapture log(osg::WARN);
    for (osg::StateSet* stateSet : {first.get(), second.get(), effects.get()})
        state->pushStateSet(stateSet);
    state->apply();
    EXPECT_EQ(1u, shaderComposer->compositionCount);

    // In ascending order of the property names.
    std::map<std::string, int> units;
    std::map<std::string, bool> bound;
    for (const auto& entry : four->effect->textures)
    {
        entry.second->sampler->get(units[entry.first]);
        const osg::Texture::TextureObject* object = entry.second->texture->getTextureObject(contextID);
        bound[entry.first] = object && boundTexture2D(*state->get<osg::GLExtensions>(),
                                                      static_cast<unsigned>(units[entry.first])) ==
                                           static_cast<GLint>(object->id());
    }
    EXPECT_EQ((std::map<std::string, int>{{"A", 3}, {"B", 2}, {"C", 4}, {"D", 5}}), units);
    EXPECT_EQ((std::map<std::string, bool>{{"A", true}, {"B", true}, {"C", true}, {"D", true}}), bound);
    // Applying at a new unit makes the state track it.
    EXPECT_EQ(6u, state->getTextureAttributeMapList().size());
    EXPECT_EQ(std::vector<std::string>{}, log.lines());

    state->popAllStateSets();
    state->apply();
    state->setShaderComposer(nullptr);
}

} // namespace
