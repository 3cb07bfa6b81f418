// Choosing the frame-buffer configuration through fakes of the GLX seam: what
// is asked, in which order requirements are given up, and the fallback
// through glXChooseVisual.

#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "platform/gl/GLX.h"
#include "render/producer/VisualChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace glx = quv::glx;
using Producer::VisualChooser;

// The fake driver: one configuration, a rule deciding which requests it
// grants, and a record of every request.
struct FakeDriver
{
    int versionMinor = 4;
    std::string extensions = "GLX_OML_swap_method";
    std::function<bool(const std::vector<int>&)> grantsConfig = [](const std::vector<int>&) { return true; };
    std::function<bool(const std::vector<int>&)> grantsVisual = [](const std::vector<int>&) { return true; };
    std::map<int, int> config = {{glx::kFBConfigID, 0x42}, {glx::kVisualID, 0x21}, {glx::kDoubleBuffer, 1},
                                 {glx::kDepthSize, 24},     {glx::kRedSize, 8},      {glx::kRenderType, glx::kRGBABit},
                                 {glx::kBufferSize, 32},    {glx::kDrawableType, glx::kWindowBit}};
    std::map<int, int> visual = {{glx::kUseGL, 1}, {glx::kRGBA, 1}, {glx::kDoubleBuffer, 1}, {glx::kDepthSize, 24}};
    std::vector<std::vector<int>> configRequests;
    std::vector<std::vector<int>> visualRequests;
    int configMarker = 0;
};

FakeDriver* driver = nullptr;

std::vector<int> listOf(const int* attributes, bool pairs)
{
    std::vector<int> list;
    for (const int* a = attributes; *a != glx::kNone;)
    {
        list.push_back(*a++);
        bool valued = pairs || !(list.back() == glx::kRGBA || list.back() == glx::kUseGL ||
                                 list.back() == glx::kDoubleBuffer || list.back() == glx::kStereo);
        if (valued)
            list.push_back(*a++);
    }
    return list;
}

glx::FBConfig theConfig() { return reinterpret_cast<glx::FBConfig>(&driver->configMarker); }

glx::FBConfig* fakeChooseFBConfig(glx::Display*, int, const int* attributes, int* count)
{
    driver->configRequests.push_back(listOf(attributes, true));
    static glx::FBConfig answer[1];
    answer[0] = theConfig();
    *count = driver->grantsConfig(driver->configRequests.back()) ? 1 : 0;
    return *count ? answer : nullptr;
}

glx::FBConfig* fakeGetFBConfigs(glx::Display*, int, int* count)
{
    static glx::FBConfig all[1];
    all[0] = theConfig();
    *count = 1;
    return all;
}

int fakeGetFBConfigAttrib(glx::Display*, glx::FBConfig, int attribute, int* value)
{
    auto found = driver->config.find(attribute);
    *value = found == driver->config.end() ? 0 : found->second;
    return 0;
}

unsigned long fakeChooseVisual(glx::Display*, int, int* attributes)
{
    driver->visualRequests.push_back(listOf(attributes, false));
    return driver->grantsVisual(driver->visualRequests.back()) ? 0x21 : 0;
}

int fakeGetConfig(glx::Display*, int, unsigned long, int attribute, int* value)
{
    auto found = driver->visual.find(attribute);
    *value = found == driver->visual.end() ? 0 : found->second;
    return 0;
}

bool fakeQueryVersion(glx::Display*, int* major, int* minor)
{
    *major = 1;
    *minor = driver->versionMinor;
    return true;
}

const char* fakeExtensions(glx::Display*, int) { return driver->extensions.c_str(); }

void anyEntryPoint() {}
glx::ProcAddress fakeGetProcAddress(const char*) { return anyEntryPoint; }
void fakeFree(void*) {}

bool has(const std::vector<int>& list, int attribute)
{
    return std::find(list.begin(), list.end(), attribute) != list.end();
}

// The value after an attribute name in a pair list; -1 when absent.
int valueOf(const std::vector<int>& list, int attribute)
{
    for (std::size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i] == attribute)
            return list[i + 1];
    return -1;
}

class ChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        driver = &fake;
        glx::Functions& functions = glx::functions();
        functions.chooseFBConfig = fakeChooseFBConfig;
        functions.getFBConfigs = fakeGetFBConfigs;
        functions.getFBConfigAttrib = fakeGetFBConfigAttrib;
        functions.chooseVisual = fakeChooseVisual;
        functions.getConfig = fakeGetConfig;
        functions.queryVersion = fakeQueryVersion;
        functions.queryExtensionsString = fakeExtensions;
        functions.getProcAddress = fakeGetProcAddress;
        functions.freeList = fakeFree;
        savedOptions = QuvGlobalState::get().options;
        QuvGlobalState::get().options = new QuvOptions;
        // As the viewer and the surface fill it.
        chooser->setSimpleConfiguration(true);
        chooser->setDepthSize(24);
    }
    void TearDown() override
    {
        QuvGlobalState::get().options = savedOptions;
        driver = nullptr;
    }

    // Never dereferenced: the fakes answer every call.
    glx::Display* display() { return reinterpret_cast<glx::Display*>(&fake); }

    glx::FunctionsOverride restore;
    FakeDriver fake;
    osg::ref_ptr<QuvOptions> savedOptions;
    osg::ref_ptr<VisualChooser> chooser = new VisualChooser;
};

TEST_F(ChooserTest, TheFullRequestReadsAsTheEngineBuildsIt)
{
    chooser->addExtendedAttribute(VisualChooser::kDrawToWindow, 1);
    ASSERT_NE(nullptr, chooser->choose(display(), 0));
    ASSERT_EQ(1u, fake.configRequests.size());
    const std::vector<int> expected = {
        glx::kXRenderable, 1, glx::kRenderType, glx::kRGBABit, glx::kConfigCaveat, glx::kDontCare,
        glx::kRenderType,  glx::kRGBABit, glx::kDepthSize, 16, glx::kDoubleBuffer, 1,
        glx::kSwapMethodOML, glx::kSwapExchangeOML, glx::kDepthSize, 24, glx::kDrawableType, glx::kWindowBit};
    EXPECT_EQ(expected, fake.configRequests[0]);
    EXPECT_EQ(0x42, chooser->getPixelFormatIndex());
}

TEST_F(ChooserTest, ARejectedSwapMethodStillGivesDoubleBuffering)
{
    fake.grantsConfig = [](const std::vector<int>& list) { return !has(list, glx::kSwapMethodOML); };
    const std::size_t requirements = chooser->getAttributes().size();
    const Producer::PixelFormatDescriptor* chosen = chooser->choose(display(), 0);
    ASSERT_NE(nullptr, chosen);
    ASSERT_EQ(2u, fake.configRequests.size());
    EXPECT_TRUE(has(fake.configRequests[0], glx::kSwapMethodOML));
    EXPECT_FALSE(has(fake.configRequests[1], glx::kSwapMethodOML));
    EXPECT_EQ(1, valueOf(fake.configRequests[1], glx::kDoubleBuffer));
    EXPECT_EQ(requirements, chooser->getAttributes().size());
    EXPECT_TRUE(chosen->doubleBuffer);
}

TEST_F(ChooserTest, UnsatisfiableSamplesGiveUpDrawToWindowThenSamplesThenSampleBuffers)
{
    chooser->addAttribute(18, 1);
    chooser->addAttribute(17, 16);
    chooser->addExtendedAttribute(VisualChooser::kDrawToWindow, 1);
    fake.extensions.clear(); // no swap method: one request per step
    fake.grantsConfig = [](const std::vector<int>& list) {
        return valueOf(list, glx::kSamples) < 0 && valueOf(list, glx::kSampleBuffers) < 0;
    };
    ASSERT_NE(nullptr, chooser->choose(display(), 0));
    ASSERT_EQ(4u, fake.configRequests.size());
    const auto& r = fake.configRequests;
    EXPECT_TRUE(has(r[0], glx::kDrawableType) && has(r[0], glx::kSamples) && has(r[0], glx::kSampleBuffers));
    EXPECT_TRUE(!has(r[1], glx::kDrawableType) && has(r[1], glx::kSamples) && has(r[1], glx::kSampleBuffers));
    EXPECT_TRUE(!has(r[2], glx::kSamples) && has(r[2], glx::kSampleBuffers));
    EXPECT_TRUE(!has(r[3], glx::kSamples) && !has(r[3], glx::kSampleBuffers));
}

TEST_F(ChooserTest, SwapCopyIsAskedForOnBothPaths)
{
    QuvGlobalState::get().options->set("quv.display.swap_copy", "1");
    ASSERT_NE(nullptr, chooser->choose(display(), 0));
    ASSERT_FALSE(fake.configRequests.empty());
    EXPECT_EQ(glx::kSwapCopyOML, valueOf(fake.configRequests[0], glx::kSwapMethodOML));

    fake.versionMinor = 2; // no frame-buffer configurations: the visual path
    osg::ref_ptr<VisualChooser> legacy = new VisualChooser;
    legacy->setSimpleConfiguration(true);
    ASSERT_NE(nullptr, legacy->choose(display(), 0));
    ASSERT_EQ(1u, fake.visualRequests.size());
    const std::vector<int>& list = fake.visualRequests[0];
    auto swap = std::find(list.begin(), list.end(), glx::kSwapMethodOML);
    ASSERT_NE(list.end(), swap);
    EXPECT_EQ(glx::kSwapCopyOML, *(swap + 1));
    EXPECT_TRUE(has(list, glx::kDoubleBuffer));
}

TEST_F(ChooserTest, ASecondChooseAsksNothing)
{
    const Producer::PixelFormatDescriptor* first = chooser->choose(display(), 0);
    ASSERT_NE(nullptr, first);
    const std::size_t asked = fake.configRequests.size();
    EXPECT_EQ(first, chooser->choose(display(), 0));
    EXPECT_EQ(asked, fake.configRequests.size());
    // A new requirement forgets the choice.
    chooser->setStencilSize(8);
    EXPECT_EQ(nullptr, chooser->getDescriptor());
}

TEST_F(ChooserTest, TheDescriptorIsReadFromTheConfiguration)
{
    const Producer::PixelFormatDescriptor* chosen = chooser->choose(display(), 0);
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(0x42, chosen->fbconfigId);
    EXPECT_EQ(0x21u, chosen->visualId);
    EXPECT_EQ(24, chosen->depthBits);
    EXPECT_EQ(32, chosen->colorBits);
    EXPECT_TRUE(chosen->rgba);
    EXPECT_TRUE(chosen->drawToWindow);
    EXPECT_FALSE(chosen->stereo);
}

TEST_F(ChooserTest, TheVisualPathChecksEveryRequirementAndGivesUpFromTheEnd)
{
    fake.versionMinor = 2;
    chooser->setStencilSize(8); // the visual has no stencil bits
    ASSERT_NE(nullptr, chooser->choose(display(), 0));
    ASSERT_EQ(2u, fake.visualRequests.size());
    EXPECT_TRUE(has(fake.visualRequests[0], glx::kStencilSize));
    EXPECT_FALSE(has(fake.visualRequests[1], glx::kStencilSize));
    EXPECT_EQ(0x42, chooser->getPixelFormatIndex()); // the configuration of the visual
}

TEST_F(ChooserTest, NothingLeftToGiveUpIsAnError)
{
    fake.grantsConfig = [](const std::vector<int>&) { return false; };
    fake.grantsVisual = [](const std::vector<int>&) { return false; };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, chooser->choose(display(), 0));
    EXPECT_EQ("** ERROR: Failed to choose an OpenGL pixel format\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(0, chooser->getPixelFormatIndex());
    EXPECT_TRUE(chooser->getAttributes().empty());
    EXPECT_FALSE(fake.visualRequests.empty()); // the fallback was tried after the configurations
}

TEST_F(ChooserTest, AnEmptyListIsTheSimpleDoubleBufferedOne)
{
    osg::ref_ptr<VisualChooser> empty = new VisualChooser;
    fake.extensions.clear();
    ASSERT_NE(nullptr, empty->choose(display(), 0));
    EXPECT_EQ(16, valueOf(fake.configRequests[0], glx::kDepthSize));
    EXPECT_EQ(1, valueOf(fake.configRequests[0], glx::kDoubleBuffer));
    EXPECT_EQ(4u, empty->getAttributes().size());
}

} // namespace
