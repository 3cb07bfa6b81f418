// tests/anim/avatar.py, avatar_removal.py and face.py through quvrun on a
// private X server: an avatar of the test's character file plays its walk,
// skinned on the CPU and by the skinning effect, and its silhouette changes
// from frame to frame; a handler of an action's end removes its own avatar;
// a talking face from the test's face file opens its morph and closes it
// again.

#include "tests/anim/FaceTestSupport.h"
#include "tests/bridge/ScriptStages.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::WindowImage;

const RGB kClear{51, 77, 102};
const char* const kConfig = "quv.clearcolor = 0.2 0.3 0.4\n";

// Which pixels of the window show something other than the clear colour.
std::vector<bool> silhouette(const WindowImage& image)
{
    std::vector<bool> shown;
    for (const RGB& pixel : image.pixels)
        shown.push_back(!quvtest::nearColour(pixel, kClear, 8));
    return shown;
}

int countShown(const std::vector<bool>& shown, int width, int x0, int x1, int y0, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += shown[static_cast<std::size_t>(y * width + x)] ? 1 : 0;
    return count;
}

void expectCleanEnd(ScriptRun& run, const std::string& doneLine)
{
    const ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result)) << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("** ERROR")) << result.out;
    EXPECT_EQ(std::string::npos, result.err.find("** ERROR")) << result.err;
    EXPECT_NE(std::string::npos, result.out.find(doneLine)) << result.out;
}

TEST(AvatarScript, AWalkingAvatarChangesItsSilhouetteFromFrameToFrame)
{
    for (const char* skinning : {"cpu", "gpu"})
    {
        ScriptRun run("avatar.py", ScriptRun::testFile("anim/avatar.py"));
        run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
        quvtest::writeFixtureCharacter(run.folder());
        run.config(kConfig).arguments({"character.cfg", skinning});
        ASSERT_TRUE(run.start());

        // The first silhouette that shows the body, then one that differs
        // from it in more than a few edge pixels.
        std::vector<bool> first;
        int changed = 0;
        const bool seen = quvtest::stageSeen(run, 1, [&](const WindowImage& image) {
            const std::vector<bool> now = silhouette(image);
            if (countShown(now, image.width, 0, image.width, 0, image.height) < 200)
                return false;
            if (first.empty())
                first = now;
            changed = 0;
            for (std::size_t i = 0; i < now.size() && i < first.size(); ++i)
                changed += now[i] != first[i] ? 1 : 0;
            return changed > 50;
        });
        EXPECT_TRUE(seen) << skinning << ": " << changed << " pixels changed";
        expectCleanEnd(run, "avatar done\n");
    }
}

// The handler runs during the frame's scene-graph update, which steps the
// avatar: removing it there must neither free its model under the step nor
// change the graph under the traversal.
TEST(AvatarScript, AHandlerOfTheActionsEndRemovesItsOwnAvatar)
{
    ScriptRun run("avatar_removal.py", ScriptRun::testFile("anim/avatar_removal.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    quvtest::writeFixtureCharacter(run.folder());
    ASSERT_TRUE(run.start());
    expectCleanEnd(run, "quit\n");
    EXPECT_TRUE(quvtest::inOrder(run.out(), {"ended", "bone after removal -1", "group", "ends 1", "quit"}));
}

TEST(FaceScript, AMorphOpensTheLeftHalfAndClearingClosesIt)
{
    ScriptRun run("face.py", ScriptRun::testFile("anim/face.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.file("test.face", facetest::testFaceText());
    run.config(kConfig).arguments({"test.face"});
    ASSERT_TRUE(run.start());

    // The face's pixels above the window's middle, left and right of its
    // middle column: the morph lifts the top of the left half only.
    struct Upper
    {
        int left = -1;
        int right = -1;
    };
    const auto upperAt = [&](int stage, const std::function<bool(const Upper&)>& accept) {
        Upper upper;
        const bool seen = quvtest::stageSeen(run, stage, [&](const WindowImage& image) {
            const std::vector<bool> shown = silhouette(image);
            upper.left = countShown(shown, image.width, 0, image.width / 2, 0, image.height / 2);
            upper.right = countShown(shown, image.width, image.width / 2, image.width, 0, image.height / 2);
            return accept(upper);
        });
        EXPECT_TRUE(seen) << "stage " << stage << ": left " << upper.left << ", right " << upper.right;
        return upper;
    };
    const Upper rest = upperAt(1, [](const Upper& u) { return u.right > 100 && u.left > 100; });
    EXPECT_NEAR(rest.left, rest.right, rest.right / 20 + 2);
    upperAt(2, [&](const Upper& u) { return u.left > 2 * rest.left && std::abs(u.right - rest.right) <= 2; });
    upperAt(3, [&](const Upper& u) { return std::abs(u.left - rest.left) <= 2 && std::abs(u.right - rest.right) <= 2; });
    expectCleanEnd(run, "face done\n");
}

} // namespace
