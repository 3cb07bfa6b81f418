// Talking faces drawn for real on an X server of the program's own: a morph
// changes the picture, a face follows an avatar's head, and a split-off
// geometry draws in its place without moving later faces of the file.

#include "tests/anim/DisplayTestSupport.h"
#include "tests/anim/FaceTestSupport.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/TempDir.h"

#include <algorithm>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

class FaceDrawing : public avatartest::DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        if (!started())
            return;
        path = folder.write("test.face", facetest::testFaceText());
    }

    // A face whose middle is centred on the view, 5 ahead.
    int addCentredFace()
    {
        const int id = engine().AddFace(0, -1, path.c_str());
        engine().Node_SetTranslation(id, 0.0f, avatartest::kEyeHeight - 0.5f, 5.0f, 0);
        added.push_back(id);
        return id;
    }

    // Which of the readings show something other than the clear colour.
    static std::vector<bool> covered(const std::vector<quvtest::RGB>& pixels)
    {
        std::vector<bool> out;
        for (const quvtest::RGB& c : pixels)
            out.push_back(!isClear(c));
        return out;
    }

    static int count(const std::vector<bool>& flags) { return static_cast<int>(std::count(flags.begin(), flags.end(), true)); }

    quvtest::TempDir folder;
    std::string path;
};

TEST_F(FaceDrawing, AMorphChangesThePicture)
{
    const int id = addCentredFace();
    ASSERT_GE(id, 0);
    const std::vector<bool> rest = covered(frame(grid(8)));
    EXPECT_GT(count(rest), 0);
    engine().Face_SetMorph(id, 0, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, engine().Face_GetMorph(id, 0));
    const std::vector<bool> open = covered(frame(grid(8)));
    EXPECT_GT(count(open), count(rest)); // the left half grew upwards

    // A second face of the file has weights of its own.
    engine().Node_SetVisible(id, 0, nullptr, 0);
    const int second = addCentredFace();
    EXPECT_FLOAT_EQ(0.0f, engine().Face_GetMorph(second, 0));
    EXPECT_EQ(rest, covered(frame(grid(8))));
}

TEST_F(FaceDrawing, ASplitGeometryDrawsInItsPlaceAndLaterFacesDrawAsBefore)
{
    const int id = addCentredFace();
    const std::vector<bool> before = covered(frame(grid(8)));
    ASSERT_GT(count(before), 0);
    ASSERT_GE(engine().Node_GetChild(id, "left", 0), 0);
    EXPECT_EQ(before, covered(frame(grid(8))));

    engine().Node_SetVisible(id, 0, nullptr, 0);
    addCentredFace();
    EXPECT_EQ(before, covered(frame(grid(8))));
}

TEST_F(FaceDrawing, ALinkedFaceFollowsTheHeadWhenTheAvatarMoves)
{
    const std::string character = quvtest::writeFixtureCharacter(folder.path());
    const int avatar = engine().AddAvatar(0, -1, character.c_str(), 0);
    engine().Node_SetTranslation(avatar, 0.0f, avatartest::kEyeHeight - 2.0f, 5.0f, 0);
    engine().Node_SetVisible(avatar, 0, "body", 0);
    const int face = engine().AddFace(0, -1, path.c_str());
    added.insert(added.end(), {avatar, face});
    engine().Face_LinkToAvatar(face, avatar * 256 + quvtest::kHeadBone, avatar * 256 + quvtest::kSpineBone);

    // The face hangs from the head at the view's centre: x -1 to 1 there.
    const std::vector<std::pair<int, int>> points = {{130, 130}, {290, 130}};
    frame();
    std::vector<bool> seen = covered(frame(points));
    EXPECT_EQ((std::vector<bool>{true, false}), seen);
    engine().Node_SetTranslation(avatar, 2.5f, avatartest::kEyeHeight - 2.0f, 5.0f, 0);
    // The link step runs after the scene graph's step of the frame: the face
    // shows in its new place from the next frame on.
    frame();
    seen = covered(frame(points));
    EXPECT_EQ((std::vector<bool>{false, true}), seen);
}

} // namespace
