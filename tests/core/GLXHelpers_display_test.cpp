// GLX helpers against the X server and Mesa.

#include "core/GLXHelpers.h"
#include "core/QuvGLXExtensions.h"
#include "core/QuvTempGLWindow.h"
#include "platform/x11/X11Display.h"

#include <osg/GL>

#include <gtest/gtest.h>

#include <string>

namespace {

const GLenum kContextProfileMask = 0x9126;
const GLint kCompatibilityProfileBit = 0x2;

class GLXDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quv::x11::display())
            GTEST_SKIP() << "no X display";
    }
};

TEST_F(GLXDisplayTest, SharedConnectionIsOpenedOnce)
{
    EXPECT_EQ(quv::x11::display(), quv::x11::display());
}

TEST_F(GLXDisplayTest, XErrorsAreRecordedInsteadOfEndingTheProcess)
{
    quv::x11::Display* display = quv::x11::display();
    quv::x11::ErrorTrap trap(display);
    unsigned long before = quv::x11::lastError().count;
    quv::glx::Window bogus;
    bogus.id = 0x7ffffff0; // no such window
    quv::glx::destroyWindow(display, bogus);
    EXPECT_TRUE(trap.caught());
    quv::x11::ErrorRecord error = quv::x11::lastError();
    EXPECT_EQ(error.count, before + 1);
    EXPECT_EQ(error.errorCode, 3); // BadWindow
    trap.reset();
    EXPECT_FALSE(trap.caught());
}

TEST_F(GLXDisplayTest, MesaOffersTheExpectedFeatureBits)
{
    QuvGLXExtensions extensions;
    const unsigned features = extensions.getFeatures();
    for (unsigned bit : {0x1u, 0x4u, 0x8u, 0x10u})
        EXPECT_TRUE(features & bit) << std::hex << bit;
    for (unsigned bit : {0x20u, 0x40u})
        EXPECT_FALSE(features & bit) << std::hex << bit;
    EXPECT_NE(extensions.glXCreateContextAttribsARB, nullptr);
    EXPECT_NE(extensions.glXChooseFBConfig, nullptr);
    EXPECT_EQ(extensions.glXJoinSwapGroupNV, nullptr);
}

TEST_F(GLXDisplayTest, TempWindowHasACurrentCompatibilityContextOnLlvmpipe)
{
    QuvTempGLWindow window;
    ASSERT_TRUE(window.hasContext());
    EXPECT_EQ(quv::glx::functions().getCurrentContext(), window.getContext());
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::string(renderer).find("llvmpipe"), std::string::npos) << renderer;
    GLint profile = 0;
    glGetIntegerv(kContextProfileMask, &profile);
    EXPECT_EQ(profile & kCompatibilityProfileBit, kCompatibilityProfileBit);
}

TEST_F(GLXDisplayTest, MakeCurrentWithRetryBindsAndReleases)
{
    QuvTempGLWindow window;
    ASSERT_TRUE(window.hasContext());
    EXPECT_TRUE(quv::makeCurrentWithRetry(window.getDisplay(), 0, nullptr));
    EXPECT_EQ(quv::glx::functions().getCurrentContext(), nullptr);
    EXPECT_TRUE(quv::makeCurrentWithRetry(window.getDisplay(), window.getWindow(), window.getContext()));
    EXPECT_EQ(quv::glx::functions().getCurrentContext(), window.getContext());
    EXPECT_TRUE(window.map());
}

TEST_F(GLXDisplayTest, ContextIsReleasedWithTheWindow)
{
    {
        QuvTempGLWindow window;
        ASSERT_TRUE(window.hasContext());
    }
    EXPECT_EQ(quv::glx::functions().getCurrentContext(), nullptr);
}

TEST_F(GLXDisplayTest, ExtensionStringHoldsGLAndGLXNames)
{
    QuvTempGLWindow window;
    ASSERT_TRUE(window.hasContext());
    const std::string extensions = quv::getGLExtensionString();
    EXPECT_TRUE(quv::hasExtensionName(extensions.c_str(), "GL_ARB_framebuffer_object"));
    EXPECT_TRUE(quv::hasExtensionName(extensions.c_str(), "GLX_ARB_create_context"));
}

TEST_F(GLXDisplayTest, SwapIntervalReadsBack)
{
    QuvTempGLWindow window;
    ASSERT_TRUE(window.hasContext());
    const std::string extensions = quv::getGLExtensionString();
    if (!quv::hasExtensionName(extensions.c_str(), "GLX_EXT_swap_control"))
    {
        if (!quv::hasExtensionName(extensions.c_str(), "GLX_MESA_swap_control"))
        {
            EXPECT_EQ(quv::setSwapInterval(1), 0);
        }
        GTEST_SKIP() << "GLX_EXT_swap_control is not listed";
    }
    for (int interval : {0, 1})
    {
        EXPECT_EQ(quv::setSwapInterval(interval), 1);
        unsigned int value = 99;
        quv::glx::functions().queryDrawable(window.getDisplay(), window.getWindow(), quv::glx::kSwapIntervalEXT,
                                            &value);
        EXPECT_EQ(value, static_cast<unsigned>(interval));
    }
}

TEST_F(GLXDisplayTest, LlvmpipeReportsNoGPUMemory)
{
    QuvTempGLWindow window;
    ASSERT_TRUE(window.hasContext());
    EXPECT_FALSE(quv::hasGPUMemoryInfo());
    EXPECT_EQ(quv::getGPUTotalMemoryMB(), 0);
    EXPECT_EQ(quv::getGPUUsedMemoryMB(), 0);
}

} // namespace
