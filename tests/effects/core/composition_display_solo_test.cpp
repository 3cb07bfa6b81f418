// Composed programs drawn for real in a 64 x 64 window: an effect's colour,
// composition switched off, a state set's own program, two effects of one
// Type, compositions per frame, screen copies per camera, the scene composer
// in every mode, the fixed-function conversion against fixed function, also on
// models loaded with generated effects.

#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "core/QuvRenderStats.h"
#include "effects/builtin/GeneratedEffects.h"
#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/core/ShadowEnableAttribute.h"
#include "render/QuvScene.h"
#include "scene/QuvNode.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/effects/core/ComposerTexts.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/Program>
#include <osg/TexEnv>
#include <osg/TexEnvCombine>
#include <osg/Texture2D>
#include <osgDB/FileUtils>
#include <osgDB/Options>
#include <osgDB/WriteFile>
#include <osgUtil/Optimizer>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 64\nquv.window.height = 64\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::RGB;

// The views' eye: (0, 1.82, 0) looking along -z.
const float kEye = 1.82f;

// Points left and right of the centre, and four away from the centre lines.
const std::vector<std::pair<int, int>> kLeftRight = {{16, 32}, {48, 32}};
const std::vector<std::pair<int, int>> kFour = {{20, 20}, {44, 20}, {20, 44}, {44, 44}};

using quvtest::kGreenEffect;
using quvtest::kTestComposer;

// A quad of flat colour from x0 to x1 across the view, five units ahead, with texture coordinates 0..1.
osg::Geode* quad(float x0, float x1, const osg::Vec4& colour)
{
    osg::Geode* geode = quvtest::flatQuad(x0, kEye - 3.0f, x1, kEye + 3.0f, -5.0f, colour);
    auto* texCoords = new osg::Vec2Array;
    for (const auto& t : {osg::Vec2(0, 0), osg::Vec2(1, 0), osg::Vec2(1, 1), osg::Vec2(0, 0), osg::Vec2(1, 1),
                          osg::Vec2(0, 1)})
        texCoords->push_back(t);
    geode->getDrawable(0)->asGeometry()->setTexCoordArray(0, texCoords);
    return geode;
}

// A whole-view quad.
osg::Geode* fullQuad(const osg::Vec4& colour)
{
    return quad(-3.0f, 3.0f, colour);
}

class Composition : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        QuvGlobalState::get().initShaderComposer();
        ASSERT_TRUE(QuvGlobalState::get().shaderComposer.valid());
        root = new osg::Group;
        _node = quvtest::addModel(engine(), root.get(), 0, -1);
    }

    // Textures that were drawn go while their context still exists: the next
    // frame lets the last one's render lists go.
    void TearDown() override
    {
        if (_reader)
            _reader->stop();
        if (!started())
            return;
        engine().Node_Remove(_node, true);
        root = nullptr;
        quvtest::frame(engine());
    }

    std::vector<RGB> frameReading(const std::vector<std::pair<int, int>>& points)
    {
        if (_reader)
            _reader->stop();
        _reader = new quvtest::PixelReader(points);
        _reader->listen();
        quvtest::frame(engine());
        return _reader->pixels;
    }

    static osg::ref_ptr<quvfx::EffectComposerAttribute> composer(const std::string& text)
    {
        return quvfx::EffectCache::instance().getComposer(text);
    }

    static osg::ref_ptr<quvfx::EffectComposerAttribute> sceneComposer()
    {
        const std::string path = osgDB::findDataFile("fx/scene_composer.quvfx");
        return path.empty() ? nullptr : composer(quvtest::readFile(path));
    }

    static osg::ref_ptr<quvfx::EffectAttribute> effect(const std::string& text)
    {
        return quvfx::EffectCache::instance().getEffect(text);
    }

    // The test composer and the green effect on the root; whether both were made.
    bool paintGreen()
    {
        const auto composerAttribute = composer(kTestComposer);
        const auto green = effect(kGreenEffect);
        if (!composerAttribute || !green)
            return false;
        composerAttribute->setOnStateSet(root->getOrCreateStateSet(), osg::StateAttribute::ON);
        green->setOnStateSet(root->getOrCreateStateSet(), osg::StateAttribute::ON);
        return true;
    }

    quvfx::ShaderComposer& shaderComposer() { return *QuvGlobalState::get().shaderComposer; }

    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<quvtest::PixelReader> _reader;
    int _node = -1;
};

TEST_F(Composition, AnEffectDrawsItsColourUnlessCompositionIsOffOrTheStateSetHasItsOwnProgram)
{
    if (!started())
        return;
    ASSERT_TRUE(paintGreen());
    osg::Geode* left = quad(-3.0f, 0.0f, osg::Vec4(1, 0, 0, 1));
    osg::Geode* right = quad(0.0f, 3.0f, osg::Vec4(1, 0, 0, 1));
    root->addChild(left);
    root->addChild(right);

    quvtest::NotifyCapture log(osg::WARN);
    std::vector<RGB> read = frameReading(kLeftRight);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, read[0]));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, read[1]));

    // Composition off below the left quad: its own red vertex colour.
    left->getOrCreateStateSet()->setAttribute(quvfx::ComposerEnableAttribute::instance(false));
    // The right quad's own blue program wins.
    osg::ref_ptr<osg::Program> blue = new osg::Program;
    blue->addShader(new osg::Shader(osg::Shader::VERTEX, "void main() { gl_Position = ftransform(); }\n"));
    blue->addShader(new osg::Shader(osg::Shader::FRAGMENT, "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n"));
    right->getOrCreateStateSet()->setAttributeAndModes(blue.get());
    read = frameReading(kLeftRight);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, read[0]));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kBlue, read[1]));
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

TEST_F(Composition, TwoEffectsOfOneTypeDrawTwoColoursAlsoAfterSharingDuplicateState)
{
    if (!started())
        return;
    const auto composerAttribute = composer(kTestComposer);
    const auto green = effect("Effect {\nType Tint\nShader {\nBEGIN FinalColor\nc.rgb = vec3(0.0, 1.0, 0.0);\nEND\n}\n}\n");
    const auto blue = effect("Effect {\nType Tint\nShader {\nBEGIN FinalColor\nc.rgb = vec3(0.0, 0.0, 1.0);\nEND\n}\n}\n");
    ASSERT_TRUE(composerAttribute.valid() && green.valid() && blue.valid());
    composerAttribute->setOnStateSet(root->getOrCreateStateSet(), osg::StateAttribute::ON);
    osg::Geode* left = quad(-3.0f, 0.0f, osg::Vec4(1, 0, 0, 1));
    osg::Geode* right = quad(0.0f, 3.0f, osg::Vec4(1, 0, 0, 1));
    green->setOnStateSet(left->getOrCreateStateSet(), osg::StateAttribute::ON);
    blue->setOnStateSet(right->getOrCreateStateSet(), osg::StateAttribute::ON);
    root->addChild(left);
    root->addChild(right);

    std::vector<RGB> read = frameReading(kLeftRight);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, read[0]));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kBlue, read[1]));

    osgUtil::Optimizer optimizer;
    optimizer.optimize(root.get(), osgUtil::Optimizer::SHARE_DUPLICATE_STATE);
    read = frameReading(kLeftRight);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, read[0]));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kBlue, read[1]));
}

TEST_F(Composition, QuadsSharingOneStackComposeOncePerFrame)
{
    if (!started())
        return;
    ASSERT_TRUE(paintGreen());
    osg::ref_ptr<osg::StateSet> shared = new osg::StateSet;
    shared->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // The compositions of a frame with one quad, then with a hundred under the same stack.
    const auto compositionsPerFrame = [this] {
        frameReading(kLeftRight);
        const unsigned before = shaderComposer().compositionCount;
        const std::vector<RGB> read = frameReading({{32, 32}});
        EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, read[0]));
        return shaderComposer().compositionCount - before;
    };
    unsigned one = 0;
    for (int i = 0; i < 100; ++i)
    {
        // The first one in the middle of the view.
        const int place = (i + 50) % 100;
        osg::Geode* geode = quad(-3.0f + 0.06f * place, -2.94f + 0.06f * place, osg::Vec4(1, 0, 0, 1));
        geode->setStateSet(shared.get());
        root->addChild(geode);
        if (i == 0)
            one = compositionsPerFrame();
    }
    // One per camera drawing the scene, however many quads.
    EXPECT_LE(1u, one);
    EXPECT_EQ(one, compositionsPerFrame());
}

TEST_F(Composition, AnEffectSamplingTheScreenCopiesItOncePerCameraAndFrame)
{
    if (!started())
        return;
    const auto composerAttribute = composer(kTestComposer);
    const auto screen = effect("Effect {\nShader {\nBEGIN FinalColor\n"
                               "c.rgb = texture2D(quvfx_ScreenTexture, vec2(0.5)).rgb + vec3(0.0, 1.0, 0.0);\nEND\n"
                               "BEGIN FragmentHeader\nuniform sampler2D quvfx_ScreenTexture;\nEND\n}\n}\n");
    ASSERT_TRUE(composerAttribute.valid() && screen.valid());
    composerAttribute->setOnStateSet(root->getOrCreateStateSet(), osg::StateAttribute::ON);
    screen->setOnStateSet(root->getOrCreateStateSet(), osg::StateAttribute::ON);
    for (int i = 0; i < 10; ++i)
        root->addChild(quad(-3.0f + 0.6f * i, -2.4f + 0.6f * i, osg::Vec4(1, 0, 0, 1)));
    // A second window shows the same scene through a camera of its own.
    const int view = engine().AddView(0);
    const int window = engine().AddWindow(view);
    engine().Window_SetPos(window, 0.5f, 1.0f, 0);
    engine().Window_SetSize(window, 0.5f, 0.5f, 0);

    quvtest::NotifyCapture log(osg::WARN);
    frameReading(kLeftRight);
    const unsigned before = shaderComposer().screenCopyCount;
    const unsigned composedBefore = shaderComposer().compositionCount;
    frameReading(kLeftRight);
    EXPECT_EQ(2u, shaderComposer().screenCopyCount - before);
    // The quads compose again one after the other: the stack is not remembered with a screen copy.
    EXPECT_LE(8u, shaderComposer().compositionCount - composedBefore);
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
    engine().Window_Remove(window);
}

TEST_F(Composition, TheSceneComposerCompilesInEveryModeWithoutAnyEffect)
{
    if (!started())
        return;
    const auto composerAttribute = sceneComposer();
    ASSERT_TRUE(composerAttribute.valid());
    composerAttribute->setOnStateSet(root->getOrCreateStateSet(), osg::StateAttribute::ON);
    for (int bits = 0; bits < 8; ++bits)
    {
        // The unlit quad without fog and shadow lies right of the centre.
        const int place = (bits + 4) % 8;
        osg::Geode* geode = quad(-3.0f + 0.75f * place, -2.25f + 0.75f * place, osg::Vec4(1, 0, 0, 1));
        osg::StateSet* stateSet = geode->getOrCreateStateSet();
        stateSet->setMode(GL_LIGHTING, ((bits & 1) ? osg::StateAttribute::ON : osg::StateAttribute::OFF) |
                                           osg::StateAttribute::PROTECTED);
        stateSet->setMode(GL_FOG, (bits & 2) ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
        stateSet->setAttribute(quvfx::ShadowEnableAttribute::instance((bits & 4) != 0));
        root->addChild(geode);
    }
    quvtest::NotifyCapture log(osg::WARN);
    const unsigned before = shaderComposer().compositionCount;
    const std::vector<RGB> read = frameReading({{34, 20}});
    EXPECT_LT(before + 1, shaderComposer().compositionCount);
    // Unlit, no fog, no effect: the vertex colour.
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, read[0]));
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

// A 2 x 2 RGBA texture of four colours, sampled nearest.
osg::Texture2D* checkerTexture()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    const unsigned char texels[16] = {200, 40, 90, 255, 30, 220, 160, 128, 250, 250, 10, 64, 90, 0, 200, 192};
    std::copy(texels, texels + 16, image->data());
    auto* texture = new osg::Texture2D(image.get());
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    texture->setResizeNonPowerOfTwoHint(false);
    return texture;
}

struct FixedFunctionCase
{
    const char* what;
    std::function<void(osg::StateSet&)> setUp;
};

TEST_F(Composition, ConvertedFixedFunctionStateDrawsLikeFixedFunction)
{
    if (!started())
        return;
    const auto composerAttribute = sceneComposer();
    ASSERT_TRUE(composerAttribute.valid());
    const std::vector<FixedFunctionCase> cases = {
        {"vertex colour", [](osg::StateSet&) {}},
        {"modulate", [](osg::StateSet& s) {
             s.setTextureAttributeAndModes(0, checkerTexture());
             s.setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::MODULATE));
         }},
        {"decal", [](osg::StateSet& s) {
             s.setTextureAttributeAndModes(0, checkerTexture());
             s.setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::DECAL));
         }},
        {"combiner add with a constant colour", [](osg::StateSet& s) {
             s.setTextureAttributeAndModes(0, checkerTexture());
             osg::TexEnvCombine* combine = new osg::TexEnvCombine;
             combine->setCombine_RGB(GL_ADD);
             combine->setSource0_RGB(GL_TEXTURE);
             combine->setOperand0_RGB(GL_SRC_COLOR);
             combine->setSource1_RGB(GL_CONSTANT);
             combine->setOperand1_RGB(GL_SRC_COLOR);
             combine->setCombine_Alpha(GL_REPLACE);
             combine->setSource0_Alpha(GL_TEXTURE);
             combine->setOperand0_Alpha(GL_SRC_ALPHA);
             combine->setConstantColor(osg::Vec4(0.1f, 0.2f, 0.3f, 1.0f));
             s.setTextureAttribute(0, combine);
         }},
    };
    quvtest::NotifyCapture log(osg::WARN);
    for (const FixedFunctionCase& c : cases)
    {
        root->removeChildren(0, root->getNumChildren());
        root->setStateSet(nullptr);
        osg::Geode* geode = fullQuad(osg::Vec4(0.3f, 0.6f, 0.9f, 1.0f));
        c.setUp(*geode->getDrawable(0)->getOrCreateStateSet());
        root->addChild(geode);
        const std::vector<RGB> fixed = frameReading(kFour);

        applyGeneratedEffects(root.get(), nullptr, &quvfx::EffectCache::instance(), 0x800, "", 4);
        composerAttribute->setOnStateSet(root->getOrCreateStateSet(), osg::StateAttribute::ON);
        const unsigned before = shaderComposer().compositionCount;
        const std::vector<RGB> converted = frameReading(kFour);
        EXPECT_LT(before, shaderComposer().compositionCount) << c.what;
        for (size_t i = 0; i < kFour.size(); ++i)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(fixed[i][channel], converted[i][channel], 2) << c.what << ", point " << i;
    }
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

// Whether a state set of the graph (nodes or drawables) carries an effect.
bool carriesEffects(osg::Node* graph)
{
    struct Finder : osg::NodeVisitor
    {
        Finder() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void look(const osg::StateSet* stateSet)
        {
            if (stateSet)
                for (const auto& entry : stateSet->getAttributeList())
                    found = found || dynamic_cast<const quvfx::EffectAttribute*>(entry.second.first.get());
        }
        void apply(osg::Node& node) override
        {
            look(node.getStateSet());
            traverse(node);
        }
        void apply(osg::Drawable& drawable) override { look(drawable.getStateSet()); }
        bool found = false;
    } finder;
    if (graph)
        graph->accept(finder);
    return finder.found;
}

TEST_F(Composition, AModelLoadedWithGeneratedEffectsDrawsLikeFixedFunction)
{
    if (!started())
        return;
    const auto composerAttribute = sceneComposer();
    ASSERT_TRUE(composerAttribute.valid());
    // A whole-view quad of vertex colour under a MODULATE texture, written with
    // its image. Files are z-up: the loader turns them a quarter about x.
    quvtest::TempDir folder;
    const std::string file = folder.file("quad.osgt");
    {
        osg::ref_ptr<osg::MatrixTransform> model =
            new osg::MatrixTransform(osg::Matrix::rotate(osg::PI_2, osg::X_AXIS));
        osg::Geode* quad = fullQuad(osg::Vec4(0.3f, 0.6f, 0.9f, 1.0f));
        model->addChild(quad);
        osg::StateSet* stateSet = quad->getDrawable(0)->getOrCreateStateSet();
        stateSet->setTextureAttributeAndModes(0, checkerTexture());
        stateSet->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::MODULATE));
        osg::ref_ptr<osgDB::Options> options = new osgDB::Options("WriteImageHint=IncludeData");
        ASSERT_TRUE(osgDB::writeNodeFile(*model, file, options.get()));
    }
    quvtest::NotifyCapture log(osg::WARN);

    const int plain = engine().AddChild(0, -1, file.c_str(), 0);
    ASSERT_NE(-1, plain);
    EXPECT_FALSE(carriesEffects(engine().Node_Get(plain)->getModel()));
    const std::vector<RGB> fixed = frameReading(kFour);
    EXPECT_NE(fixed[0], fixed[3]) << "the checker texture shows";
    engine().Node_Remove(plain, true);

    osg::StateSet* world = engine().Scene_Get(0)->GetWorldRoot()->getOrCreateStateSet();
    const int generated = engine().AddChild(0, -1, file.c_str(), 0x1800);
    ASSERT_NE(-1, generated);
    EXPECT_TRUE(carriesEffects(engine().Node_Get(generated)->getModel()));
    composerAttribute->setOnStateSet(world, osg::StateAttribute::ON);
    const unsigned before = shaderComposer().compositionCount;
    const std::vector<RGB> converted = frameReading(kFour);
    EXPECT_LT(before, shaderComposer().compositionCount);
    for (size_t i = 0; i < kFour.size(); ++i)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(fixed[i][channel], converted[i][channel], 2) << "point " << i;
    engine().Node_Remove(generated, true);

    // The worker thread's load generates them too.
    const int loaded = engine().AddChild(0, -1, file.c_str(), 0x1800 | 0x20);
    ASSERT_NE(-1, loaded);
    EXPECT_TRUE(quvtest::framesUntil(engine(), [&] { return engine().Node_GetAsyncStatus(loaded) == 2; }));
    EXPECT_TRUE(carriesEffects(engine().Node_Get(loaded)->getModel()));
    engine().Node_Remove(loaded, true);

    world->removeAttribute(composerAttribute.get());
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

TEST_F(Composition, TheFrameStatisticsCarryTheComposeTimeAndTheTemplateFilesAreListed)
{
    if (!started())
        return;
    ASSERT_TRUE(paintGreen());
    root->addChild(fullQuad(osg::Vec4(1, 0, 0, 1)));
    engine().Stats_SetEnabled(1, "composition test");
    double composeSeconds = 0.0;
    // The time of the previous frame is read at the start of the next, from the third frame on.
    for (int i = 0; i < 4; ++i)
    {
        frameReading({{32, 32}});
        QuvRenderStats stats;
        engine().Stats_GetRenderStats(stats);
        composeSeconds += stats.composerTime;
    }
    EXPECT_LT(0.0, composeSeconds);
    engine().Stats_SetEnabled(0, "composition test");

    quvtest::TempDir folder;
    const std::string path = folder.write("listed.quvt", "Template T {\nBEGIN_DATA\nx\nEND_DATA\n}\n");
    ASSERT_TRUE(quvfx::EffectCache::instance().getTemplateManager(path).valid());
    std::list<std::string> captured;
    engine().Resource_GetCaptured(captured);
    EXPECT_EQ(1, std::count(captured.begin(), captured.end(), path));
}

} // namespace
