// GLX helpers through fakes of the GLX table, without an X server.

#include "core/GLXHelpers.h"
#include "core/QuvGLXExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder
{
    int makeCurrentCalls = 0;
    int failuresLeft = 0;
    std::vector<int> sleeps;
    quv::glx::Context current = nullptr;
    quv::glx::Display* currentDisplay = nullptr;
    int versionMinor = 4;
    std::string extensions;
};

Recorder* recorder = nullptr;

bool fakeMakeCurrent(quv::glx::Display*, quv::glx::Drawable, quv::glx::Context)
{
    ++recorder->makeCurrentCalls;
    if (recorder->failuresLeft < 0)
        return false;
    if (recorder->failuresLeft > 0)
    {
        --recorder->failuresLeft;
        return false;
    }
    return true;
}

void fakeSleep(int milliseconds)
{
    recorder->sleeps.push_back(milliseconds);
}

quv::glx::Context fakeCurrentContext()
{
    return recorder->current;
}

quv::glx::Display* fakeCurrentDisplay()
{
    return recorder->currentDisplay;
}

bool fakeQueryVersion(quv::glx::Display*, int* major, int* minor)
{
    *major = 1;
    *minor = recorder->versionMinor;
    return true;
}

const char* fakeExtensions(quv::glx::Display*, int)
{
    return recorder->extensions.c_str();
}

void anyEntryPoint()
{
}

// The loader answers every name, as the real one does.
quv::glx::ProcAddress fakeGetProcAddress(const char*)
{
    return anyEntryPoint;
}

class GLXSeamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorder = &record;
        quv::glx::Functions& glx = quv::glx::functions();
        glx.makeCurrent = fakeMakeCurrent;
        glx.sleepMilliseconds = fakeSleep;
        glx.getCurrentContext = fakeCurrentContext;
        glx.getCurrentDisplay = fakeCurrentDisplay;
        glx.queryVersion = fakeQueryVersion;
        glx.queryExtensionsString = fakeExtensions;
        glx.getProcAddress = fakeGetProcAddress;
    }
    void TearDown() override { recorder = nullptr; }

    // Never dereferenced: the fakes only pass it along.
    quv::glx::Context someContext() { return reinterpret_cast<quv::glx::Context>(&record); }

    quv::glx::FunctionsOverride restore;
    Recorder record;
};

TEST_F(GLXSeamTest, MakeCurrentGivesUpAfterFourAttemptsWithThreeSleepsBetween)
{
    record.failuresLeft = -1;
    EXPECT_FALSE(quv::makeCurrentWithRetry(nullptr, 42, someContext()));
    EXPECT_EQ(record.makeCurrentCalls, 4);
    EXPECT_EQ(record.sleeps, (std::vector<int>{10, 10, 10}));
}

TEST_F(GLXSeamTest, MakeCurrentStopsAtTheFirstSuccess)
{
    record.failuresLeft = 1;
    EXPECT_TRUE(quv::makeCurrentWithRetry(nullptr, 42, someContext()));
    EXPECT_EQ(record.makeCurrentCalls, 2);
    EXPECT_EQ(record.sleeps, (std::vector<int>{10}));
}

TEST_F(GLXSeamTest, MakeCurrentOfTheCurrentContextCallsNothing)
{
    record.current = someContext();
    EXPECT_TRUE(quv::makeCurrentWithRetry(nullptr, 42, someContext()));
    EXPECT_EQ(record.makeCurrentCalls, 0);
}

TEST_F(GLXSeamTest, ReleasingWithNothingCurrentSucceedsWithoutACall)
{
    EXPECT_TRUE(quv::makeCurrentWithRetry(nullptr, 0, nullptr));
    EXPECT_EQ(record.makeCurrentCalls, 0);
    EXPECT_TRUE(record.sleeps.empty());
}

TEST_F(GLXSeamTest, OverrideRestoresTheRealTable)
{
    {
        quv::glx::FunctionsOverride inner;
        quv::glx::functions().makeCurrent = nullptr;
    }
    EXPECT_EQ(quv::glx::functions().makeCurrent, fakeMakeCurrent);
}

struct FeatureCase
{
    const char* name;
    int versionMinor;
    const char* extensions;
    unsigned expected;
};

class GLXFeatureTest : public GLXSeamTest, public ::testing::WithParamInterface<FeatureCase>
{
};

TEST_P(GLXFeatureTest, BitsFollowVersionAndExtensionList)
{
    record.versionMinor = GetParam().versionMinor;
    record.extensions = GetParam().extensions;
    // Never dereferenced: the fakes answer every query.
    auto* display = reinterpret_cast<quv::glx::Display*>(&record);
    QuvGLXExtensions extensions(display, 0);
    EXPECT_EQ(extensions.getFeatures(), GetParam().expected);
}

const char* const kMesaLike = "GLX_ARB_create_context GLX_ARB_create_context_profile GLX_EXT_swap_control";

INSTANTIATE_TEST_SUITE_P(
    Table, GLXFeatureTest,
    ::testing::Values(
        FeatureCase{"Glx13WithProfiles", 4, kMesaLike, 0x1 | 0x4 | 0x8 | 0x10},
        FeatureCase{"Glx12HasNoCoreGroups", 2, kMesaLike, 0x8},
        FeatureCase{"CreateContextNeedsTheProfileName", 4, "GLX_ARB_create_context", 0x1 | 0x4 | 0x10},
        FeatureCase{"PrefixOfANameIsNotTheName", 4, "GLX_ARB_create_context_profileX GLX_ARB_create_contextY", 0x15},
        FeatureCase{"TextureFromPixmapAndSwapGroup", 4,
                    "GLX_EXT_texture_from_pixmap GLX_NV_swap_group", 0x1 | 0x2 | 0x4 | 0x10 | 0x40},
        FeatureCase{"AffinityNeverSet", 4, "GLX_NV_gpu_affinity WGL_NV_gpu_affinity", 0x15}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

TEST(GLXExtensionsTest, NoDisplayGivesNoFeatures)
{
    QuvGLXExtensions extensions(nullptr, 0);
    EXPECT_EQ(extensions.getFeatures(), 0u);
    EXPECT_EQ(extensions.glXChooseFBConfig, nullptr);
    EXPECT_EQ(extensions.glXCreateContextAttribsARB, nullptr);
}

TEST(GLXExtensionNameTest, MatchesWholeNamesOnly)
{
    struct Case
    {
        const char* list;
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {"GL_A GL_B", "GL_A", true},
        {"GL_A GL_B", "GL_B", true},
        {"GL_AB GL_B", "GL_A", false},
        {"XGL_A", "GL_A", false},
        {"GL_AB GL_A", "GL_A", true},
        {"", "GL_A", false},
        {nullptr, "GL_A", false},
        {"GL_A", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::hasExtensionName(c.list, c.name), c.expected)
            << (c.list ? c.list : "(null)") << " / " << c.name;
}

} // namespace
