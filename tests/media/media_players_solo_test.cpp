// Media players and video textures through the facade, with clips ffmpeg
// makes: loop toggling, activity, stop and pause, frame queries, the
// texture a video texture gets, live update, row strides, the members of
// video textures on a plain player, and the removal of a video texture
// through the texture members. The null audio device plays the sound.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "media/CTextureRenderer.h"
#include "media/QuvAudio.h"
#include "media/QuvVideoTex.h"
#include "tests/media/MediaClips.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <osg/Texture>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install("quv.audio.output = null\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvAudio* player(int id) { return QuvEngineState::get().context().media.get(id); }

// The BGR pixel of the image at column x, row y (rows counted from the bottom).
quvtest::ClipColour pixelOf(const osg::Image& image, int x, int y)
{
    const unsigned char* p = image.data(x, y);
    return {p[2], p[1], p[0]};
}

} // namespace

TEST(MediaPlayers, APlainPlayerLoopsPausesWhenInactiveAndRewindsOnStop)
{
    quvtest::TempDir folder;
    const std::string wav = quvtest::makeToneWav(folder);
    ASSERT_FALSE(wav.empty());
    const int id = engine().AddAudio(wav.c_str(), -1);
    ASSERT_GE(id, 0);
    EXPECT_STREQ(wav.c_str(), engine().Media_GetFilename(id));
    EXPECT_NEAR(1.0, engine().Media_GetDuration(id), 0.01);
    EXPECT_EQ(0, engine().Media_GetState(id));

    engine().Media_SetLoop(id, -1);
    EXPECT_TRUE(player(id)->getLoop());
    engine().Media_SetLoop(id, -1);
    EXPECT_FALSE(player(id)->getLoop()) << "two toggles restore the flag";

    {
        quvtest::NotifyCapture log;
        EXPECT_EQ(0, engine().Media_GetFrame(id));
        EXPECT_EQ(std::vector<std::string>{"** ERROR: Media file '" + wav + "' does not support frame-by-frame control"},
                  log.lines());
    }
    EXPECT_EQ(0, engine().Media_GetFrameCount(id));

    // The members of video textures leave a plain player alone.
    engine().Video_SetLiveUpdate(id, 0);
    engine().Video_UpdateImage(id);
    EXPECT_EQ(nullptr, engine().Tex_Get(id, 1));

    engine().Media_Play(id);
    EXPECT_EQ(2, engine().Media_GetState(id));
    ASSERT_TRUE(quvtest::waitFor([&] { return engine().Media_GetTime(id) > 0.05; }));

    // Made inactive it pauses: its time stands still, its state stays playing.
    player(id)->SetObjectActive(false);
    const double paused = engine().Media_GetTime(id);
    quvtest::waitFor([] { return false; }, 0.1);
    EXPECT_EQ(paused, engine().Media_GetTime(id));
    EXPECT_EQ(2, engine().Media_GetState(id));
    player(id)->SetObjectActive(true);
    EXPECT_TRUE(quvtest::waitFor([&] { return engine().Media_GetTime(id) > paused; }));

    engine().Media_Pause(id);
    EXPECT_EQ(1, engine().Media_GetState(id));
    const double kept = engine().Media_GetTime(id);
    EXPECT_GT(kept, 0.0);
    EXPECT_EQ(kept, engine().Media_GetTime(id)) << "pause keeps the time";

    engine().Media_Stop(id);
    EXPECT_EQ(0, engine().Media_GetState(id));
    EXPECT_EQ(0.0, engine().Media_GetTime(id)) << "stop rewinds";
    EXPECT_TRUE(engine().Media_Remove(id));
    EXPECT_EQ(nullptr, player(id));
}

TEST(MediaPlayers, VideoTexturesPickTheirTextureType)
{
    quvtest::TempDir folder;
    struct Case
    {
        int width, height, type;
        int kind;
        bool autoScale;
    };
    const Case cases[] = {
        {640, 480, -1, QuvTexture::TEXTURE_RECTANGLE, true},
        {512, 512, -1, QuvTexture::TEXTURE_2D, false},
        {640, 480, 1, QuvTexture::TEXTURE_2D, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " type " + std::to_string(c.type));
        const std::string clip = quvtest::makeColourClip(folder, c.width, c.height);
        ASSERT_FALSE(clip.empty());
        const int id = engine().AddVideoTex(clip.c_str(), c.type, -1);
        ASSERT_GE(id, 0);
        QuvTexture* texture = engine().Tex_Get(id, 1);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.kind, texture->GetType());
        EXPECT_EQ(c.autoScale, texture->GetAutoScale());
        EXPECT_FALSE(texture->GetTexture()->getResizeNonPowerOfTwoHint() && c.type == 1) << "not resized";
        EXPECT_EQ(c.width, texture->GetTexture()->getImage(0)->s());
        EXPECT_EQ(c.height, texture->GetTexture()->getImage(0)->t());
        EXPECT_EQ(25, engine().Media_GetFrameCount(id));
        EXPECT_EQ(0, engine().Media_GetFrame(id));
        EXPECT_TRUE(engine().Media_Remove(id));
    }
}

// Opening a player waits for its thread with other script threads let in;
// the player joins the media table only once they are held out again.
TEST(MediaPlayers, APlayerIsRegisteredAfterItsFileIsOpened)
{
    quvtest::TempDir folder;
    const std::string wav = quvtest::makeToneWav(folder);
    const std::string clip = quvtest::makeColourClip(folder, 64, 64);
    ASSERT_FALSE(wav.empty() || clip.empty());
    auto players = [] {
        int count = 0;
        QuvEngineState::get().context().media.forEach([&count](int, QuvAudio*) { ++count; });
        return count;
    };
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"AddAudio", [&] { return engine().AddAudio(wav.c_str(), -1); }},
        {"AddVideoTex", [&] { return engine().AddVideoTex(clip.c_str(), -1, -1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
        std::vector<int> seen;
        others->atOpen = [&] { seen.push_back(players()); };
        others->atClose = [&] { seen.push_back(players()); };
        const int before = players();
        int id = -1;
        {
            quvtest::IntrudingYield::Installed installed(others.get());
            id = c.second();
        }
        ASSERT_GE(id, 0);
        EXPECT_EQ(std::vector<int>({before, before}), seen);
        EXPECT_TRUE(engine().Media_Remove(id));
    }
}

TEST(MediaPlayers, WithoutLiveUpdateTheImageChangesOnlyWhenAsked)
{
    quvtest::TempDir folder;
    const std::string clip = quvtest::makeColourClip(folder, 320, 240);
    ASSERT_FALSE(clip.empty());
    const int id = engine().AddVideoTex(clip.c_str(), -1, -1);
    ASSERT_GE(id, 0);
    auto* video = static_cast<QuvVideoTex*>(player(id));
    engine().Video_SetLiveUpdate(id, 0);
    osg::Image* image = video->getRenderer()->getImage();
    const unsigned int before = image->getModifiedCount();
    engine().Media_Play(id);
    // Frames arrive and are swapped in, but the image does not count as modified.
    ASSERT_TRUE(quvtest::waitFor([&] {
        QuvVideoTex::updateAll();
        return engine().Media_GetTime(id) > 0.2 && pixelOf(*image, 10, 10) != quvtest::clipColour(0);
    }));
    EXPECT_EQ(before, image->getModifiedCount());
    engine().Video_UpdateImage(id);
    EXPECT_EQ(before + 1, image->getModifiedCount());
    engine().Video_UpdateImage(id);
    EXPECT_EQ(before + 1, image->getModifiedCount()) << "nothing was pending";

    engine().Video_SetLiveUpdate(id, -1);
    EXPECT_TRUE(video->getRenderer()->getLiveUpdate());
    engine().Media_Stop(id);
    EXPECT_TRUE(engine().Media_Remove(id));
}

TEST(MediaPlayers, RowsWithPaddedStridesStayStraight)
{
    quvtest::TempDir folder;
    const std::string clip = quvtest::makeEdgeClip(folder, 321, 241);
    ASSERT_FALSE(clip.empty());
    const int id = engine().AddVideoTex(clip.c_str(), -1, -1);
    ASSERT_GE(id, 0);
    engine().Media_Play(id);
    osg::Image* image = static_cast<QuvVideoTex*>(player(id))->getRenderer()->getImage();
    ASSERT_TRUE(quvtest::waitFor([&] {
        QuvVideoTex::updateAll();
        image = static_cast<QuvVideoTex*>(player(id))->getRenderer()->getImage();
        return image->data() && pixelOf(*image, 0, 0) == quvtest::kEdgeLeft;
    }));
    ASSERT_EQ(321, image->s());
    ASSERT_EQ(241, image->t());
    for (int y = 0; y < image->t(); ++y)
    {
        ASSERT_EQ(quvtest::kEdgeLeft, pixelOf(*image, 159, y)) << "row " << y;
        ASSERT_EQ(quvtest::kEdgeRight, pixelOf(*image, 160, y)) << "row " << y;
    }
    engine().Media_Stop(id);
    EXPECT_TRUE(engine().Media_Remove(id));
}

TEST(MediaPlayers, RemovingKindOneRemovesThePlayerNotTheTextureOfThatId)
{
    quvtest::TempDir folder;
    const std::string clip = quvtest::makeColourClip(folder, 320, 240);
    ASSERT_FALSE(clip.empty());
    const int texture = engine().AddBlankTexture(1, 0, 8, 8, 1);
    const int video = engine().AddVideoTex(clip.c_str(), -1, -1);
    ASSERT_EQ(texture, video) << "both tables hand out their first id";
    EXPECT_TRUE(engine().Tex_Remove(video, 1));
    EXPECT_EQ(nullptr, player(video));
    EXPECT_NE(nullptr, engine().Tex_Get(texture, 0));
    EXPECT_FALSE(engine().Tex_Remove(video, 1));
}
