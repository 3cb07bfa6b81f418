// Without DISPLAY the shared connection stays closed for the whole process,
// and the GLX helpers built on it report absence instead of failing.

#include "core/GLXHelpers.h"
#include "core/QuvGLXExtensions.h"
#include "core/QuvTempGLWindow.h"
#include "platform/x11/X11Display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(X11NoDisplayTest, HelpersReportAbsence)
{
    // The connection is opened on first use, so clearing DISPLAY first decides it.
    unsetenv("DISPLAY");
    EXPECT_EQ(quv::x11::display(), nullptr);
    setenv("DISPLAY", ":0", 1);
    EXPECT_EQ(quv::x11::display(), nullptr);

    QuvGLXExtensions extensions;
    EXPECT_EQ(extensions.getFeatures(), 0u);

    QuvTempGLWindow window;
    EXPECT_FALSE(window.hasContext());
    EXPECT_EQ(window.getDisplay(), nullptr);
    EXPECT_EQ(window.getWindow(), 0u);
    EXPECT_FALSE(window.makeCurrent());
    EXPECT_FALSE(window.map());

    quv::x11::ErrorTrap trap(nullptr);
    EXPECT_FALSE(trap.caught());
    EXPECT_EQ(quv::x11::defaultScreen(nullptr), 0);

    // No context is current, so the first question decides for the process.
    EXPECT_EQ(quv::getGLExtensionString(), "");
    EXPECT_EQ(quv::setSwapInterval(1), 0);
    EXPECT_FALSE(quv::hasGPUMemoryInfo());
    EXPECT_EQ(quv::getGPUTotalMemoryMB(), 0);
    EXPECT_EQ(quv::getGPUUsedMemoryMB(), 0);
}

} // namespace
