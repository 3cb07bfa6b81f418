// The draw-call profiler on a running window: four quads named "a" to "d",
// recorded as JSON, cut off after a selected call, drawn without their draws
// or with the black program, and the hooks removed and installed again.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/profiler/DrawCallTimer.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "scene/QuvNode.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/profiler/ProfiledFrame.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/PrivateXvfb.h"

#include <json/reader.h>
#include <json/value.h>

#include <osg/GLExtensions>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 400\nquv.window.height = 300\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::RGB;

const char* const kNames[] = {"a", "b", "c", "d"};
const osg::Vec4 kColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
const RGB kRGB[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

bool hookLibraryMapped()
{
    std::ifstream maps("/proc/self/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return mapped.find("libquvhook") != std::string::npos;
}

Json::Value parse(const std::string& text) { return quvtest::parseJson(text); }

class DrawCallProfiler : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        // Four quads side by side across the view, each a node of its own.
        for (int i = 0; i < 4; ++i)
        {
            const float x = -2.0f + static_cast<float>(i);
            const int id = quvtest::addModel(
                engine(), quvtest::flatQuad(x + 0.1f, 1.4f, x + 0.9f, 2.2f, -5.0f, kColours[i]), 0, -1);
            engine().Node_Get(id)->SetObjectName(kNames[i]);
            quads.push_back(id);
        }
        engine().Window_SetClearColor(0, 0, 0, 0, 1);
        for (int i = 0; i < 3; ++i)
            quvtest::frame(engine());
        ASSERT_TRUE(quv::profiler_install_hooks(quvtest::viewer().getState()));
        for (int i = 0; i < 4; ++i)
            centres.push_back(centreOf(i));
    }
    // The engine outlives the test: its quads go with it.
    void TearDown() override
    {
        quv::profiler_remove_hooks();
        for (int id : quads)
            engine().Node_Remove(id, false);
    }

    // The window position of quad i's centre.
    std::pair<int, int> centreOf(int i)
    {
        // Fractions of the window; the quads sit on the eye's height, at the
        // window's vertical middle whichever way the fraction counts.
        float xyz[3] = {0, 0, 0};
        engine().Window_WorldToScreen(0, -1.5f + static_cast<float>(i), 1.8f, 5.0f, xyz, 3, 0);
        int width = 0, height = 0;
        quvtest::surface().getWindowSize(width, height);
        return {static_cast<int>(xyz[0] * width), height / 2};
    }

    std::vector<RGB> profiledFrame(unsigned flags, std::uint64_t call)
    {
        return quvtest::profiledFrame(flags, call, centres);
    }

    // The names of the recorded draws, in call order.
    std::vector<std::string> drawNames(const Json::Value& frame)
    {
        std::vector<std::string> names;
        for (const Json::Value& record : frame["children"][0]["children"])
            if (record["call"].asString() != "glClear")
                names.push_back(record["name"].asString());
        return names;
    }

    int indexOf(const std::string& name) { return name[0] - 'a'; }

    std::vector<int> quads;
    std::vector<std::pair<int, int>> centres;
};

TEST_F(DrawCallProfiler, TheFrameIsRecordedAsStagesAndNamedCalls)
{
    if (!started())
        return;
    const std::vector<RGB> pixels = profiledFrame(0x1, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(quvtest::sameColour(kRGB[i], pixels[i])) << kNames[i];
    const Json::Value frame = parse(quv::profiler_get_frame_json());
    EXPECT_EQ(5u, frame["call_count"].asUInt64()) << quv::profiler_get_frame_json();
    EXPECT_EQ(5u, quv::profiler_get_draw_call_count());
    ASSERT_EQ(1u, frame["children"].size()) << quv::profiler_get_frame_json();
    const Json::Value& stage = frame["children"][0];
    EXPECT_TRUE(stage["stage"].asBool());
    EXPECT_EQ("window", stage["target"].asString());
    EXPECT_EQ(400, stage["width"].asInt());
    EXPECT_EQ(300, stage["height"].asInt());
    ASSERT_EQ(5u, stage["children"].size());
    const Json::Value& clear = stage["children"][0];
    EXPECT_EQ("glClear", clear["call"].asString());
    EXPECT_EQ(16640u, clear["clear_mask"].asUInt());
    EXPECT_EQ("glClear", clear["name"].asString());
    EXPECT_EQ("color + depth", clear["sub_name"].asString());
    EXPECT_TRUE(clear["time"].isDouble());
    std::vector<std::string> names = drawNames(frame);
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), names);

    // Without the record flag nothing is recorded, but calls are counted.
    profiledFrame(0, 0);
    EXPECT_EQ(5u, quv::profiler_get_draw_call_count());
    EXPECT_TRUE(parse(quv::profiler_get_frame_json()).isNull());
}

TEST_F(DrawCallProfiler, ASelectedCallCutsOffTheFrameAfterIt)
{
    if (!started())
        return;
    profiledFrame(0x1, 0);
    const std::vector<std::string> order = drawNames(parse(quv::profiler_get_frame_json()));
    ASSERT_EQ(4u, order.size());

    const std::vector<RGB> pixels = profiledFrame(0, 3);
    EXPECT_EQ(3u, quv::profiler_get_draw_call_count());
    EXPECT_EQ(3u, parse(quv::profiler_get_selection_json())["call_count"].asUInt64());
    for (std::size_t call = 0; call < order.size(); ++call)
    {
        const int quad = indexOf(order[call]);
        const RGB expected = call < 2 ? kRGB[quad] : RGB{0, 0, 0};
        EXPECT_TRUE(quvtest::sameColour(expected, pixels[quad])) << order[call];
    }

    // A copy after the cut still fills its texture, uncounted; glClear(0) is never counted.
    quv::profiler_begin_frame(0, 1);
    glClear(0);
    for (const auto& entry : QuvEngineState::get().context().windowOrder)
        entry.object->Draw();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glReadBuffer(GL_BACK);
    const auto centre = centres[indexOf(order[0])];
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, centre.first, centre.second, 4, 4);
    quv::profiler_end_frame();
    EXPECT_EQ(1u, quv::profiler_get_draw_call_count());
    unsigned char copied[4 * 4 * 4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, copied);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    // Call 1 is the clear: the copy reads the cleared window.
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, RGB{copied[0], copied[1], copied[2]}));
}

TEST_F(DrawCallProfiler, SkippedDrawsAndTheBlackProgram)
{
    if (!started())
        return;
    // Skipping: no counted call runs, not even the window's clear.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<RGB> skipped = profiledFrame(0x40, 0);
    EXPECT_EQ(0u, quv::profiler_get_draw_call_count());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(quvtest::sameColour(RGB{255, 0, 255}, skipped[i])) << kNames[i];

    const std::vector<RGB> black = profiledFrame(0x10, 0);
    EXPECT_EQ(5u, quv::profiler_get_draw_call_count());
    glClearColor(1, 1, 1, 1); // the quads must be black on something else
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, black[i])) << kNames[i];
    // The next ordinary frame draws in colour again.
    const std::vector<RGB> after = profiledFrame(0, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(quvtest::sameColour(kRGB[i], after[i])) << kNames[i];
}

TEST_F(DrawCallProfiler, AnEmptyFrameHasNoChildren)
{
    if (!started())
        return;
    quv::profiler_begin_frame(0x1, 0);
    quv::profiler_end_frame();
    const Json::Value frame = parse(quv::profiler_get_frame_json());
    EXPECT_EQ(0u, frame["call_count"].asUInt64());
    EXPECT_TRUE(frame.isMember("children"));
    EXPECT_TRUE(frame["children"].isNull());
}

TEST_F(DrawCallProfiler, TheGPUTimerMakesAnotherBatchOfQueries)
{
    if (!started())
        return;
    osg::GLExtensions* extensions = osg::GLExtensions::Get(quvtest::viewer().getState()->getContextID(), true);
    if (!extensions->isTimerQuerySupported && !extensions->isARBTimerQuerySupported)
        GTEST_SKIP() << "no timer queries";
    DrawCallTimerGPU timer(extensions);
    timer.ref();
    EXPECT_EQ(1000u, timer.idCount());
    timer.reset();
    for (int call = 0; call < 1500; ++call)
    {
        timer.beginCall();
        EXPECT_EQ(static_cast<unsigned>(call), timer.endCall());
    }
    EXPECT_EQ(2000u, timer.idCount());
    timer.finish();
    EXPECT_GE(timer.getTime(1499), 0.0);
    timer.unref_nodelete();
}

TEST_F(DrawCallProfiler, RemovalUnloadsTheLibraryAndTheSceneStillDraws)
{
    if (!started())
        return;
    EXPECT_TRUE(hookLibraryMapped());
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        quv::profiler_remove_hooks();
        EXPECT_FALSE(quv::profiler_hooks_installed());
        EXPECT_FALSE(hookLibraryMapped());
        const std::vector<RGB> pixels = profiledFrame(0, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(quvtest::sameColour(kRGB[i], pixels[i])) << kNames[i];
        ASSERT_TRUE(quv::profiler_install_hooks(quvtest::viewer().getState()));
        profiledFrame(0, 2);
        EXPECT_EQ(2u, quv::profiler_get_draw_call_count());
    }
}

} // namespace
