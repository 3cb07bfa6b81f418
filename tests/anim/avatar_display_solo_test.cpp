// Avatars drawn for real on an X server of the program's own: the material's
// colour, a hidden mesh, a turned root bone, the end of an action in engine
// time, a handler of that end that removes the avatar, a load that finishes
// in the background, and bodies skinned by the vertex stage of the skinning
// effect.

#include "core/EventIds.h"
#include "effects/builtin/HardwareSkinningEffect.h"
#include "platform/cal3d/Model.h"
#include "platform/cal3d/SubMesh.h"
#include "tests/anim/AvatarTestSupport.h"
#include "tests/anim/DisplayTestSupport.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/EngineEnvironment.h"

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <algorithm>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

using avatartest::AnimationEvents;

const std::pair<int, int> kCentre{160, 120};

class AvatarDrawing : public avatartest::DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        if (!started())
            return;
        path = quvtest::writeFixtureCharacter(folder.path());
    }

    // An avatar whose body is centred on the view, 5 ahead.
    int addCentredAvatar(int flags = 0) { return addCentredAvatar(path, flags); }
    int addCentredAvatar(const std::string& file, int flags)
    {
        const int id = engine().AddAvatar(0, -1, file.c_str(), flags);
        engine().Node_SetTranslation(id, 0.0f, avatartest::kEyeHeight - 1.0f, 5.0f, 0);
        added.push_back(id);
        return id;
    }

    // Green dominates; lit, by the scene's ambient light at least.
    static bool isGreen(const quvtest::RGB& c) { return c[1] > 30 && c[1] > 2 * c[0] && c[1] > 2 * c[2]; }

    quvtest::TempDir folder;
    std::string path;
};

TEST_F(AvatarDrawing, TheBodyShowsItsMaterialUntilHiddenOrTurnedAway)
{
    const int id = addCentredAvatar();
    ASSERT_GE(id, 0);
    EXPECT_TRUE(isGreen(frame({kCentre})[0]));

    engine().Node_SetVisible(id, 0, "body", 0);
    EXPECT_TRUE(isClear(frame({kCentre})[0]));
    engine().Node_SetVisible(id, 1, "body", 0);
    EXPECT_TRUE(isGreen(frame({kCentre})[0]));

    // A quarter turn of the root about y: the body is seen edge on.
    engine().Bone_SetRotationQuat(id * 256 + quvtest::kRootBone, 0.0f, 0.7071068f, 0.0f, 0.7071068f, 0);
    EXPECT_TRUE(isClear(frame({kCentre})[0]));
}

TEST_F(AvatarDrawing, AnActionEndsAfterItsDurationInEngineTime)
{
    const int id = addCentredAvatar();
    osg::ref_ptr<AnimationEvents> events = new AnimationEvents;
    std::vector<double> times;
    engine().Event_Register(ANIMATION_END_EVENT, events.get(), 0);
    frame();
    engine().Avatar_ExecuteState(id, 2, 0.0f, 0.0f, 1.0f, false, 0.0f, 0.0f);
    const double start = time();
    while (events->entries.empty() && time() < start + 2.0)
        frame();
    engine().Event_Unregister(events.get());
    ASSERT_EQ(1u, events->entries.size());
    EXPECT_EQ((AnimationEvents::Entry{ANIMATION_END_EVENT, id, 2, false}), events->entries[0]);
    EXPECT_GE(time() - start, 0.5 - 1e-6);
    EXPECT_LE(time() - start, 0.6 + 1e-6);
}

// Removes the avatar an event names, notes whether its id was gone at once,
// and adds a group in its place.
class RemovingHandler : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        Quv& engine = *Quv::instance();
        const int id = event.getValueOr<int>("id", -1);
        engine.Node_Remove(id, false);
        removed.push_back(id);
        goneAtOnce = engine.Node_GetType(id) == -1;
        group = engine.AddGroup(0, -1);
    }
    std::vector<int> removed;
    bool goneAtOnce = false;
    int group = -1;
};

// The end of an action is found while the scene graph's update steps the
// avatar; the handler may take away the model being stepped and change the
// graph being walked.
TEST_F(AvatarDrawing, AHandlerOfTheActionsEndMayRemoveItsOwnAvatar)
{
    const int id = addCentredAvatar();
    osg::ref_ptr<RemovingHandler> handler = new RemovingHandler;
    engine().Event_Register(ANIMATION_END_EVENT, handler.get(), 0);
    frame();
    engine().Avatar_ExecuteState(id, 2, 0.0f, 0.0f, 1.0f, false, 0.0f, 0.0f);
    for (int i = 0; i < 20 && handler->removed.empty(); ++i)
        frame();
    engine().Event_Unregister(handler.get());
    added.push_back(handler->group);
    EXPECT_EQ(std::vector<int>{id}, handler->removed);
    EXPECT_TRUE(handler->goneAtOnce);
    EXPECT_GE(handler->group, 0);
    EXPECT_TRUE(isClear(frame({kCentre})[0]));
}

TEST_F(AvatarDrawing, ALoadInTheBackgroundAnswersAtOnceAndFillsInLater)
{
    osg::ref_ptr<AnimationEvents> async = new AnimationEvents;
    engine().Event_Register(ASYNC_EVENT, async.get(), 0);
    const int id = addCentredAvatar(0x20);
    ASSERT_GE(id, 0);
    EXPECT_EQ(1, engine().Node_GetAsyncStatus(id));
    EXPECT_EQ(-1, engine().Avatar_GetAnimation(id, "wave")); // the placeholder has none
    for (int i = 0; i < 100 && async->entries.empty(); ++i)
    {
        frame();
        quv::platform::sleepSeconds(0.005);
    }
    engine().Event_Unregister(async.get());
    ASSERT_EQ(1u, async->entries.size());
    EXPECT_EQ(2, engine().Node_GetAsyncStatus(id));
    EXPECT_EQ(2, engine().Avatar_GetAnimation(id, "wave"));
    EXPECT_TRUE(isGreen(frame({kCentre})[0]));
}

// The fixture body under the scene composer, standing in the walk at cycle
// times the test sets (the walk turns the spine 45 degrees about y at 0.5 s,
// narrowing the upper two thirds of the body to +-0.354).
class GpuSkinning : public AvatarDrawing
{
protected:
    void SetUp() override
    {
        AvatarDrawing::SetUp();
        if (!started())
            return;
        composer = engine().AddEffectComposer("fx/scene_composer.quvfx");
        ASSERT_NE(-1, composer);
    }

    void TearDown() override
    {
        AvatarDrawing::TearDown();
        engine().EffectComposer_Remove(composer);
        setVertexUniformVectorLimit(0);
    }

    // Avatars of one file share their material's state set, and so the
    // skinning effect: those that differ in it come from files of their own.
    int addWalker(const std::string& file, bool skinningEffect)
    {
        const int id = addCentredAvatar(file, 0);
        engine().Node_ApplyEffectComposer(id, composer, nullptr, -1);
        engine().Avatar_SetState(id, 1, 0.0f);
        engine().Avatar_SetSpeed(id, 0.0f, -1);
        if (skinningEffect)
            engine().Node_SetMode(id, nullptr, -32, true, -1, 0);
        return id;
    }

    // One frame at the cycle time; which points of a grid show the body.
    std::vector<bool> silhouetteAt(int id, float cycleTime)
    {
        engine().Avatar_SetAnimationTime(id, 0, cycleTime);
        std::vector<bool> shown;
        for (const quvtest::RGB& c : frame(grid(2)))
            shown.push_back(!isClear(c));
        return shown;
    }

    static int differences(const std::vector<bool>& a, const std::vector<bool>& b)
    {
        int count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }

    // Edge points that rasterise apart: one in a hundred of the body's.
    static int tolerance(const std::vector<bool>& shown)
    {
        return static_cast<int>(std::count(shown.begin(), shown.end(), true)) / 100 + 2;
    }

    static osgCal3D::SubMesh* body(int id)
    {
        return avatartest::avatarOf(id)->getCharacterModel()->getSubMeshes()[0].get();
    }

    static std::vector<osg::Vec3> vertices(int id)
    {
        const auto* array = static_cast<const osg::Vec3Array*>(body(id)->getVertexArray());
        return std::vector<osg::Vec3>(array->begin(), array->end());
    }

    // Whether a line along z through (x, y) of the model's own coordinates meets the body.
    static bool hits(int id, float x, float y)
    {
        osg::ref_ptr<osgUtil::LineSegmentIntersector> line =
            new osgUtil::LineSegmentIntersector(osg::Vec3(x, y, -10.0f), osg::Vec3(x, y, 10.0f));
        osgUtil::IntersectionVisitor visitor(line.get());
        avatartest::avatarOf(id)->getCharacterModel()->accept(visitor);
        return line->containsIntersections();
    }

    int composer = -1;
};

TEST_F(GpuSkinning, TheVertexStageSkinsABodyWhoseArraysKeepTheRestPose)
{
    const int id = addWalker(path, true);
    ASSERT_GE(id, 0);
    // The first frame's draw finds the skinning program; the next step takes the GPU path.
    const std::vector<bool> rest = silhouetteAt(id, 0.0f);
    EXPECT_FALSE(body(id)->isSkinnedOnGpu());
    EXPECT_EQ(rest, silhouetteAt(id, 0.0f));
    ASSERT_TRUE(body(id)->isSkinnedOnGpu());
    const std::vector<osg::Vec3> restPose = vertices(id);
    for (std::size_t v = 0; v < restPose.size(); ++v)
        EXPECT_EQ(osg::Vec3(v % 2 == 0 ? -0.5f : 0.5f, static_cast<float>(v / 2), 0.0f), restPose[v]) << v;
    EXPECT_NE(nullptr, body(id)->getTexCoordArray(2));
    EXPECT_NE(nullptr, body(id)->getTexCoordArray(3));

    const std::vector<bool> quarter = silhouetteAt(id, 0.25f);
    EXPECT_EQ(restPose, vertices(id));
    const std::vector<bool> turned = silhouetteAt(id, 0.5f);
    EXPECT_EQ(restPose, vertices(id));
    EXPECT_TRUE(body(id)->isSkinnedOnGpu());
    EXPECT_GT(differences(quarter, turned), 20);
    EXPECT_GT(differences(rest, turned), 100);

    // Without the effect the same pose is skinned on the CPU: at once by the
    // draw that finds the arrays in the rest pose, then by the steps.
    engine().Node_SetMode(id, nullptr, -32, false, -1, 0);
    EXPECT_LE(differences(turned, silhouetteAt(id, 0.5f)), tolerance(turned));
    EXPECT_FALSE(body(id)->isSkinnedOnGpu());
    EXPECT_LE(differences(turned, silhouetteAt(id, 0.5f)), tolerance(turned));
    EXPECT_NE(restPose, vertices(id));
    EXPECT_EQ(nullptr, body(id)->getTexCoordArray(2));
}

TEST_F(GpuSkinning, AMorphedBodyDrawsAndIntersectsAsOnTheCpu)
{
    const int onGpu = addWalker(path, true);
    const int onCpu = addWalker(quvtest::writeFixtureCharacter(folder.path(), "other.cfg"), false);
    // The morph lifts the top edge from 2 to 3.
    for (int id : {onGpu, onCpu})
        engine().Avatar_SetMeshMorph(id, 0, 0.75f);
    engine().Node_SetVisible(onCpu, 0, nullptr, 0);
    silhouetteAt(onGpu, 0.5f);
    silhouetteAt(onGpu, 0.5f);
    ASSERT_TRUE(body(onGpu)->isSkinnedOnGpu());
    const std::vector<bool> gpu = silhouetteAt(onGpu, 0.5f);
    EXPECT_NEAR(2.75f, vertices(onGpu)[5].y(), 1e-5f);
    // Lines that the rest pose would meet and the turned body does not.
    EXPECT_FALSE(hits(onGpu, 0.45f, 1.5f));
    EXPECT_TRUE(hits(onGpu, 0.0f, 2.6f));

    engine().Node_SetVisible(onGpu, 0, nullptr, 0);
    engine().Node_SetVisible(onCpu, 1, nullptr, 0);
    engine().Avatar_SetAnimationTime(onCpu, 0, 0.5f);
    const std::vector<bool> cpu = silhouetteAt(onCpu, 0.5f);
    EXPECT_FALSE(body(onCpu)->isSkinnedOnGpu());
    EXPECT_LE(differences(gpu, cpu), tolerance(cpu));
    EXPECT_FALSE(hits(onCpu, 0.45f, 1.5f));
}

TEST_F(GpuSkinning, ABodyWhoseBonesDoNotFitTheVertexUniformsIsSkinnedOnTheCpu)
{
    setVertexUniformVectorLimit(16);
    const int id = addWalker(path, true);
    silhouetteAt(id, 0.0f);
    const std::vector<osg::Vec3> rest = vertices(id);
    silhouetteAt(id, 0.5f);
    EXPECT_FALSE(body(id)->isSkinnedOnGpu());
    EXPECT_NE(rest, vertices(id));
}

} // namespace
