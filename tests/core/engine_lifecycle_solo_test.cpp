// The engine exists once per process: destroying it is final. An engine that
// never opened its window shuts down without any display, family by family
// in a fixed order, and a node held by a link outlives the link.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "media/AudioDeviceList.h"
#include "scene/QuvChild.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Group>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The shutdown's progress lines, in their order; the display mode is not
// restored when Init never changed it.
const std::vector<std::string> kShutdownLines = {
    "** DEBUG: Deleting links",         "** DEBUG: Deleting GL objects",    "** DEBUG: Deleting viewer",
    "** DEBUG: Deleting event handlers", "** DEBUG: Deleting network objects", "** DEBUG: Deleting animation paths",
    "** DEBUG: Deleting shaders",       "** DEBUG: Deleting textures",      "** DEBUG: Deleting windows",
    "** DEBUG: Deleting views",         "** DEBUG: Deleting scenes",        "** DEBUG: Deleting nodes",
    "** DEBUG: Deleting physics engine", "** DEBUG: Deleting custom nodes",  "** DEBUG: Deleting extensions",
    "** DEBUG: Deleting sensors",       "** DEBUG: Deleting modifiers",     "** DEBUG: Deleting imagegen",
    "** DEBUG: Deleting media",         "** DEBUG: Deleting sound3d engine", "** DEBUG: Deleting sounds",
    "** DEBUG: Closing COM",            "** DEBUG: Closing Winsock"};

// One of the progress lines of the shutdown's steps (the objects deleted
// print lines of their own too).
bool isShutdownLine(const std::string& line)
{
    return std::find(kShutdownLines.begin(), kShutdownLines.end(), line) != kShutdownLines.end() ||
           line == "** DEBUG: Restoring original display resolution";
}

// The log of the shutdown under way; null otherwise.
quvtest::NotifyCapture* g_shutdownLog = nullptr;

// The last progress line printed so far by the shutdown under way.
std::string lastShutdownLine()
{
    std::string last;
    if (g_shutdownLog)
        for (const std::string& line : g_shutdownLog->lines())
            if (isShutdownLine(line))
                last = line;
    return last;
}

// A node that notes during which step of the shutdown it goes.
class WatchedNode : public QuvChild
{
public:
    explicit WatchedNode(std::string& deletedDuring) : _deletedDuring(deletedDuring) { setModel(new osg::Group); }

protected:
    ~WatchedNode() override { _deletedDuring = lastShutdownLine(); }

private:
    std::string& _deletedDuring;
};

TEST(EngineLifecycle, DestroyingIsFinalAndReportsEveryStepInOrder)
{
    // The X connection opens on first use: without DISPLAY it never can.
    unsetenv("DISPLAY");
    Quv* engine = Quv::instance(false);
    ASSERT_NE(nullptr, engine);
    EXPECT_EQ(engine, Quv::instance(false));

    // The link holds the node too: the node goes with its own table, after the links.
    std::string deletedDuring;
    const int watched = engine->AddNode(new WatchedNode(deletedDuring), 0, -1);
    const int other = engine->AddGroup(0, -1);
    ASSERT_GE(engine->Link_Create(engine->Node_Get(other), engine->Node_Get(watched), 0), 0);

    engine->Option_Set("quv.audio.update_devices", "1", true);
    EXPECT_EQ(static_cast<int>(AudioDeviceList::get().devices().size()),
              engine->Option_GetInt("quv.audio.device_count", -1));

    std::vector<std::string> lines;
    {
        quvtest::NotifyCapture log(osg::DEBUG_FP);
        g_shutdownLog = &log;
        EXPECT_EQ(nullptr, Quv::instance(true));
        g_shutdownLog = nullptr;
        for (const std::string& line : log.lines())
            if (isShutdownLine(line))
                lines.push_back(line);
    }
    EXPECT_EQ(nullptr, Quv::instance(false));
    EXPECT_EQ(nullptr, Quv::instance(true));

    EXPECT_EQ(kShutdownLines, lines);
    EXPECT_EQ("** DEBUG: Deleting nodes", deletedDuring);
}

} // namespace
