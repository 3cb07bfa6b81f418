// Avatars drawn for real on an X server of the program's own: the material's
// colour, a hidden mesh, a turned root bone, the end of an action in engine
// time, and a load that finishes in the background.

#include "core/EventIds.h"
#include "tests/anim/AvatarTestSupport.h"
#include "tests/anim/DisplayTestSupport.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/EngineEnvironment.h"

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
    int addCentredAvatar(int flags = 0)
    {
        const int id = engine().AddAvatar(0, -1, path.c_str(), flags);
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

} // namespace
