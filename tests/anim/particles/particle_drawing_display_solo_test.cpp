// Particle systems drawn for real in a 128 x 128 window: nothing without live
// particles, untextured particles as flat squares in their own colour, atlas
// tiles over the life, depth left alone while blending, soft particles,
// per-camera sorting, and the world frame.

#include "anim/particles/ParticleShaders.h"
#include "anim/particles/ParticleStartState.h"
#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleSystemDrawable.h"
#include "anim/particles/ParticleTextureTile.h"
#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectCache.h"
#include "events/QuvEventManager.h"
#include "render/QuvRenderNode.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osgUtil/Statistics>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 128\nquv.window.height = 128\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::RGB;
using quvtest::sameColour;
using Points = std::vector<std::pair<int, int>>;

const RGB kClear{0, 0, 102};
constexpr int kSize = 128;
constexpr float kDistance = 10.0f;

// A paused system whose particles stand still with the size, colour and lifetime given.
osg::ref_ptr<quvfx::ParticleSystem> standingSystem(float size, const osg::Vec4f& colour, double lifetime = 5.0)
{
    osg::ref_ptr<quvfx::ParticleSystem> system = new quvfx::ParticleSystem;
    auto* start = new quvfx::ParticleStartState;
    start->Size.setConstant(size);
    start->Speed.setConstant(0.0);
    start->Lifetime.setConstant(lifetime);
    start->Color.setConstant(colour);
    system->addProcessor(start);
    system->setPaused(true);
    return system;
}

// The points of one window row, or of one column.
Points row(int y)
{
    Points points;
    for (int x = 0; x < kSize; ++x)
        points.emplace_back(x, y);
    return points;
}

Points column(int x)
{
    Points points;
    for (int y = 0; y < kSize; ++y)
        points.emplace_back(x, y);
    return points;
}

// The first and one past the last index of the colour's longest run; {0, 0} when absent.
std::pair<int, int> run(const std::vector<RGB>& pixels, const RGB& colour)
{
    std::pair<int, int> best{0, 0};
    for (int i = 0; i < static_cast<int>(pixels.size());)
    {
        if (!sameColour(colour, pixels[i]))
        {
            ++i;
            continue;
        }
        int end = i;
        while (end < static_cast<int>(pixels.size()) && sameColour(colour, pixels[end]))
            ++end;
        if (end - i > best.second - best.first)
            best = {i, end};
        i = end;
    }
    return best;
}

int count(const std::vector<RGB>& pixels, const RGB& colour)
{
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                          [&](const RGB& pixel) { return sameColour(colour, pixel); }));
}

// Reads colour and depth of points of the back buffer before the swap.
class DepthReader : public quv::EventHandler
{
public:
    explicit DepthReader(Points points) : _points(std::move(points)) {}
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override
    {
        depths.clear();
        glReadBuffer(GL_BACK);
        for (const auto& point : _points)
        {
            float depth = -1.0f;
            glReadPixels(point.first, point.second, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
            depths.push_back(depth);
        }
        colours = quvtest::readBackBuffer(_points);
    }
    std::vector<float> depths;
    std::vector<RGB> colours;

private:
    Points _points;
};

class ParticleDrawing : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        QuvGlobalState::get().initShaderComposer();
        engine().Window_SetClearColor(0, 0.0f, 0.0f, 0.4f, 1.0f);
        root = new osg::Group;
        _node = quvtest::addModel(engine(), root.get(), 0, -1);
    }

    void TearDown() override
    {
        frames.stop();
        if (!started())
            return;
        engine().Node_Remove(_node, true);
        root = nullptr;
        quvtest::frame(engine());
    }

    // Puts the system at (x, eye height, -distance) in the scene; its transform.
    osg::MatrixTransform* place(quvfx::ParticleSystem* system, float x, float distance = kDistance)
    {
        auto* transform = new osg::MatrixTransform(osg::Matrix::translate(x, quvtest::kEyeHeight, -distance));
        transform->addChild(system);
        root->addChild(transform);
        return transform;
    }

    std::vector<RGB> read(const Points& points) { return frames(engine(), points); }

    // One standing green particle of the size in the middle of the view.
    osg::ref_ptr<quvfx::ParticleSystem> greenAhead(float size)
    {
        osg::ref_ptr<quvfx::ParticleSystem> system = standingSystem(size, osg::Vec4f(0, 1, 0, 1));
        place(system.get(), 0.0f);
        system->emit(1);
        system->advance(0.01);
        return system;
    }

    osg::ref_ptr<osg::Group> root;
    quvtest::FrameReading frames;
    int _node = -1;
};

TEST_F(ParticleDrawing, WithoutLiveParticlesNothingIsDrawnAndTheStatisticsStayZero)
{
    if (!started())
        return;
    osg::ref_ptr<quvfx::ParticleSystem> system = standingSystem(4.0f, osg::Vec4f(0, 1, 0, 1));
    place(system.get(), 0.0f);
    std::vector<RGB> centre = read({{64, 64}});
    EXPECT_TRUE(sameColour(kClear, centre[0]));
    osgUtil::Statistics statistics;
    system->getDrawable()->accept(statistics);
    EXPECT_EQ(0u, statistics._vertexCount);
    EXPECT_TRUE(statistics._primitiveCount.empty());

    system->emit(3);
    system->advance(0.01);
    EXPECT_TRUE(sameColour(quvtest::kGreen, read({{64, 64}})[0]));
    system->getDrawable()->accept(statistics);
    EXPECT_EQ(3u, statistics._vertexCount);
    EXPECT_EQ(3u, statistics._primitiveCount[GL_POINTS].second);
}

// A group whose other child lies far outside the view still draws the
// particles in view: neither it nor a node above it is culled by that child's
// bound. So does a deep copy of the group, such as a copied node holds.
TEST_F(ParticleDrawing, AGroupWithAChildFarAsideStillDrawsTheParticlesInView)
{
    if (!started())
        return;
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(quvtest::flatQuad(200.0f, quvtest::kEyeHeight, 201.0f, quvtest::kEyeHeight + 1.0f, -kDistance,
                                      osg::Vec4(1, 0, 0, 1)));
    auto* transform = new osg::MatrixTransform(osg::Matrix::translate(0.0f, quvtest::kEyeHeight, -kDistance));
    transform->addChild(standingSystem(2.0f, osg::Vec4f(0, 1, 0, 1)));
    group->addChild(transform);
    osg::ref_ptr<osg::Group> copy = static_cast<osg::Group*>(group->clone(osg::CopyOp::DEEP_COPY_NODES));
    for (osg::Group* shown : {group.get(), copy.get()})
    {
        SCOPED_TRACE(shown == copy.get() ? "copy" : "group");
        auto* system = static_cast<quvfx::ParticleSystem*>(shown->getChild(1)->asGroup()->getChild(0));
        system->emit(1);
        system->advance(0.01);
        root->addChild(shown);
        EXPECT_TRUE(sameColour(quvtest::kGreen, read({{64, 64}})[0]));
        root->removeChild(shown);
    }
}

TEST_F(ParticleDrawing, AnUntexturedParticleIsAFlatSquareOfItsSizeInItsOwnColour)
{
    if (!started())
        return;
    osg::ref_ptr<quvfx::ParticleSystem> system = standingSystem(1.0f, osg::Vec4f(0, 1, 0, 1));
    place(system.get(), -2.0f);
    // A flat red quad of side 1 at the same distance shows the projected size.
    root->addChild(quvtest::flatQuad(1.5f, quvtest::kEyeHeight - 0.5f, 2.5f, quvtest::kEyeHeight + 0.5f,
                                     -kDistance, osg::Vec4(1, 0, 0, 1)));
    system->emit(1);
    system->advance(0.01);

    quvtest::NotifyCapture log(osg::WARN);
    const std::vector<RGB> centreRow = read(row(kSize / 2));
    const auto green = run(centreRow, quvtest::kGreen);
    const auto red = run(centreRow, quvtest::kRed);
    ASSERT_GT(red.second - red.first, 4);
    EXPECT_NEAR(red.second - red.first, green.second - green.first, 1);
    // Pure green: every pixel of the square is the particle's colour, none another shade.
    EXPECT_EQ(green.second - green.first, count(centreRow, quvtest::kGreen));
    const std::vector<RGB> greenColumn = read(column((green.first + green.second) / 2));
    const auto tall = run(greenColumn, quvtest::kGreen);
    EXPECT_NEAR(red.second - red.first, tall.second - tall.first, 1);
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

TEST_F(ParticleDrawing, AnAtlasShowsTheTileOfTheParticlesAge)
{
    if (!started())
        return;
    // A 4 x 2 atlas, one texel per tile; tiles count from the top row.
    const std::vector<RGB> tiles = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                                    {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {255, 128, 0}};
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int tile = 0; tile < 8; ++tile)
    {
        unsigned char* texel = image->data(tile % 4, 1 - tile / 4);
        for (int c = 0; c < 3; ++c)
            texel[c] = static_cast<unsigned char>(tiles[tile][c]);
        texel[3] = 255;
    }
    osg::ref_ptr<osg::Texture2D> atlas = new osg::Texture2D(image.get());
    atlas->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    atlas->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);

    osg::ref_ptr<quvfx::ParticleSystem> system = standingSystem(2.0f, osg::Vec4f(1, 1, 1, 1), 2.0);
    auto* tile = new quvfx::ParticleTextureTile;
    tile->setTileX(4);
    tile->setTileY(2);
    system->addProcessor(tile);
    system->getOrCreateStateSet()->setTextureAttribute(0, atlas.get());
    place(system.get(), 0.0f);

    quvtest::NotifyCapture log(osg::WARN);
    system->emit(1);
    system->setTime(1.0);
    EXPECT_TRUE(sameColour(tiles[4], read({{64, 64}})[0]));
    system->setTime(1.75);
    EXPECT_TRUE(sameColour(tiles[7], read({{64, 64}})[0]));
    // Blending: 7 positions, so 7/8 of the life is tile 6.125, an eighth of the way to tile 7.
    tile->setBlend(true);
    system->advance(1e-6);
    const RGB blended = read({{64, 64}})[0];
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(0.875 * tiles[6][c] + 0.125 * tiles[7][c], blended[c], 3.0) << c;
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

TEST_F(ParticleDrawing, BlendedParticlesLeaveTheDepthBufferAsItWas)
{
    if (!started())
        return;
    osg::ref_ptr<quvfx::ParticleSystem> system = greenAhead(2.0f);

    auto depthAtCentre = [&] {
        frames.stop();
        osg::ref_ptr<DepthReader> reader = new DepthReader({{64, 64}});
        QuvEventManager::get().addHandler(PRE_SWAP_EVENT, reader.get(), 0);
        quvtest::frame(engine());
        QuvEventManager::get().removeHandler(reader.get());
        EXPECT_TRUE(sameColour(quvtest::kGreen, reader->colours.at(0)));
        return reader->depths.at(0);
    };
    EXPECT_LT(depthAtCentre(), 1.0f);
    system->getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::ON);
    EXPECT_EQ(1.0f, depthAtCentre());
}

TEST_F(ParticleDrawing, SoftParticlesSetTheirSoftnessAndComposeWithoutErrors)
{
    if (!started())
        return;
    osg::ref_ptr<quvfx::ParticleSystem> system = greenAhead(2.0f);

    quvtest::NotifyCapture log(osg::WARN);
    system->setSoftParticles(0.5f);
    osg::StateSet* state = system->getDrawStateSet();
    float softness = 0.0f;
    ASSERT_NE(nullptr, state->getUniform("Softness"));
    state->getUniform("Softness")->get(softness);
    EXPECT_EQ(2.0f, softness);
    const auto softType = static_cast<osg::StateAttribute::Type>(quvfx::Effect::getTypeID("ParticleSoft", false));
    EXPECT_NE(nullptr, state->getAttribute(softType));
    // Nothing behind it: the particle stands far in front of the cleared depth and shows fully.
    EXPECT_TRUE(sameColour(quvtest::kGreen, read({{64, 64}})[0]));
    EXPECT_EQ(std::vector<std::string>{}, log.lines());

    system->setSoftParticles(-1.0f);
    EXPECT_EQ(0.0f, system->getSoftParticles());
    EXPECT_EQ(nullptr, state->getAttribute(softType));
    EXPECT_TRUE(sameColour(quvtest::kGreen, read({{64, 64}})[0]));
}

TEST_F(ParticleDrawing, InTheWorldFrameMovingTheNodeLeavesEmittedParticlesWhereTheyWere)
{
    if (!started())
        return;
    osg::ref_ptr<quvfx::ParticleSystem> system = standingSystem(1.0f, osg::Vec4f(0, 1, 0, 1));
    system->setReferenceFrame(1);
    osg::MatrixTransform* transform = place(system.get(), 0.0f);
    // The first frame gives the system its place in the world.
    quvtest::frame(engine());
    system->emit(1);
    system->advance(0.01);
    const Points points = {{64, 64}, {96, 64}};
    std::vector<RGB> pixels = read(points);
    EXPECT_TRUE(sameColour(quvtest::kGreen, pixels[0]));
    EXPECT_TRUE(sameColour(kClear, pixels[1]));

    transform->setMatrix(osg::Matrix::translate(2.0f, quvtest::kEyeHeight, -kDistance));
    pixels = read(points);
    EXPECT_TRUE(sameColour(quvtest::kGreen, pixels[0]));
    EXPECT_TRUE(sameColour(kClear, pixels[1]));
}

// Whether the drawable's index list runs from the farthest particle to the nearest seen from the eye.
bool backToFront(const quvfx::ParticleSystemDrawable& drawable, const quvfx::ParticleSystem& system,
                 const osg::Vec3& eye)
{
    const osg::UIntArray* indices = drawable.getIndices();
    if (!indices || drawable.getIndexCount() != system.getNumDrawnParticles())
        return false;
    const unsigned stride = system.getVertexStride();
    auto distance = [&](unsigned index) {
        const auto* position = reinterpret_cast<const float*>(system.getVertexData().data() + stride * index);
        return (osg::Vec3(position[0], position[1], position[2]) - eye).length2();
    };
    for (std::size_t i = 1; i < indices->size(); ++i)
        if (distance((*indices)[i - 1]) < distance((*indices)[i]))
            return false;
    return true;
}

TEST_F(ParticleDrawing, SortedSystemsKeepADrawablePerCameraUntilTheCameraOrTheModeGoes)
{
    if (!started())
        return;
    osg::ref_ptr<quvfx::ParticleSystem> system = standingSystem(0.2f, osg::Vec4f(0, 1, 0, 1));
    system->setSortMode(1);
    system->setReferenceFrame(1);
    // In world coordinates, around a point ahead of the eye, in no particular order of distance.
    const osg::Vec3 ahead(0, quvtest::kEyeHeight, -kDistance);
    for (const osg::Vec3& at : {osg::Vec3(0, 0, 2), osg::Vec3(0.5f, 0, -3), osg::Vec3(-1, 0, 1),
                                osg::Vec3(0, 0.5f, -1), osg::Vec3(1, 1, 3), osg::Vec3(0, 0, -2)})
    {
        const osg::Matrixf placement = osg::Matrixf::translate(ahead + at);
        system->emit(1, 0.0, &placement);
    }
    system->advance(0.01);
    osg::ref_ptr<osg::MatrixTransform> transform =
        new osg::MatrixTransform(osg::Matrix::translate(0, quvtest::kEyeHeight, -kDistance));
    transform->addChild(system.get());
    root->addChild(transform.get());

    // A render node draws a second scene that shows the same system into a texture.
    const int scene1 = engine().AddScene();
    ASSERT_GE(scene1, 1);
    const int shown = quvtest::addModel(engine(), transform.get(), scene1, -1);
    const int node = engine().AddRenderNode(0);
    ASSERT_GE(node, 0);
    engine().RenderNode_SetScene(node, scene1, false);
    osg::ref_ptr<osg::Texture2D> target = new osg::Texture2D;
    target->setTextureSize(64, 64);
    target->setInternalFormat(GL_RGBA);
    engine().RenderNode_SetRenderTexture(node, quvtest::addTexture(target.get()), 0, -1, 0);
    engine().RenderNode_SetViewport(node, 0, 0, 64, 64);

    quvtest::frame(engine());
    quvtest::frame(engine());
    ASSERT_EQ(2u, system->getNumSortedDrawables());
    EXPECT_FALSE(system->getDrawable()->getIndices());
    // Both cameras look from the views' eye; in world coordinates the eye is (0, 1.82, 0).
    const osg::Vec3 eye(0, quvtest::kEyeHeight, 0);
    const std::vector<osg::ref_ptr<quvfx::ParticleSystemDrawable>> drawables = system->getSortedDrawables();
    ASSERT_EQ(2u, drawables.size());
    for (const auto& drawable : drawables)
        EXPECT_TRUE(backToFront(*drawable, *system, eye));

    engine().Node_Remove(node, false);
    EXPECT_TRUE(quvtest::framesUntil(engine(), [&] { return system->getNumSortedDrawables() == 1; }, 10.0));
    system->setSortMode(0);
    EXPECT_EQ(0u, system->getNumSortedDrawables());
    quvtest::frame(engine());
    EXPECT_EQ(0u, system->getNumSortedDrawables());
    EXPECT_TRUE(sameColour(quvtest::kGreen, read({{64, 64}})[0]));
    engine().Node_Remove(shown, false);
}

} // namespace
