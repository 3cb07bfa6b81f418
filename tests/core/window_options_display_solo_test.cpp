// Option actions on the engine's open window, on an X server of the
// program's own: the icon read from an image file and handed to the window
// manager in two sizes, and the window shown and hidden.

#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "platform/x11/WindowProperties.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <osg/Image>
#include <osgDB/WriteFile>

#include <X11/Xatom.h>

#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 160\nquv.window.height = 120\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

// The window's _NET_WM_ICON as the server holds it (longs on the client side).
std::vector<unsigned long> iconProperty(Display* display, unsigned long window)
{
    std::vector<unsigned long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 16, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        format == 32)
    {
        // Xlib widens each 32-bit value with its sign.
        const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            values.push_back(longs[i] & 0xffffffffUL);
    }
    if (data)
        XFree(data);
    return values;
}

class WindowOptions : public quvtest::RunningWindowTest
{
};

TEST_F(WindowOptions, TheIconIsSetInTwoSizesAndItsFileCaptured)
{
    if (!started())
        return;
    quvtest::TempDir folder;
    const std::string file = folder.path() + "/icon.png";
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(40, 40, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int i = 0; i < 40 * 40; ++i)
    {
        unsigned char* pixel = image->data() + 4 * i;
        pixel[0] = 0x20, pixel[1] = 0x40, pixel[2] = 0x80, pixel[3] = 0xff;
    }
    ASSERT_TRUE(osgDB::writeImageFile(*image, file));

    QuvGlobalState::get().captureOn = true;
    engine().Option_Set("quv.window.icon", file.c_str(), true);
    QuvGlobalState::get().captureOn = false;

    Display* display = quv::x11::display();
    const std::vector<unsigned long> icon = iconProperty(display, quvtest::surface().getWindow());
    ASSERT_EQ(2u + 16 * 16 + 2u + 32 * 32, icon.size());
    EXPECT_EQ(16u, icon[0]);
    EXPECT_EQ(16u, icon[1]);
    EXPECT_EQ(0xff204080u, icon[2]);
    EXPECT_EQ(32u, icon[2 + 16 * 16]);
    EXPECT_EQ(32u, icon[3 + 16 * 16]);
    EXPECT_EQ(0xff204080u, icon.back());
    EXPECT_EQ(1u, QuvGlobalState::get().getCapturedNames().count(file));

    // The file is read with other script threads let in; the icon changes
    // only once they are held out again.
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    std::vector<bool> iconSeen;
    others->atClose = [&] { iconSeen.push_back(!iconProperty(display, quvtest::surface().getWindow()).empty()); };
    engine().Option_Set("quv.window.icon", nullptr, false);
    XDeleteProperty(display, quvtest::surface().getWindow(), XInternAtom(display, "_NET_WM_ICON", False));
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        engine().Option_Set("quv.window.icon", file.c_str(), true);
    }
    EXPECT_EQ(std::vector<bool>{false}, iconSeen);
    EXPECT_EQ(icon, iconProperty(display, quvtest::surface().getWindow()));

    // A file that does not load leaves the icon as it was.
    engine().Option_Set("quv.window.icon", "no_such_icon.png", true);
    EXPECT_EQ(icon, iconProperty(display, quvtest::surface().getWindow()));
    engine().Option_Set("quv.window.icon", nullptr, false);
}

TEST_F(WindowOptions, TheVisibleOptionUnmapsAndMapsTheWindow)
{
    if (!started())
        return;
    Display* display = quv::x11::display();
    const unsigned long window = quvtest::surface().getWindow();
    ASSERT_TRUE(quv::x11::isMapped(display, window));
    engine().Option_Set("quv.window.visible", "0", true);
    EXPECT_TRUE(quvtest::waitFor([&] { return !quv::x11::isMapped(display, window); }));
    engine().Option_Set("quv.window.visible", "1", true);
    EXPECT_TRUE(quvtest::waitFor([&] { return quv::x11::isMapped(display, window); }));
}

} // namespace
