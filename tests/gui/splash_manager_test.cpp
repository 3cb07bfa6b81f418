// The splash screen manager without a window: the status lines as the log's
// levels change them, what an installed splash object is told, refused
// objects and failed images.

#include "gui/QuvSplashScreenManager.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Records every list of lines it is told.
class RecordingSplash : public QuvSplash
{
public:
    explicit RecordingSplash(std::vector<Lines>& told) : _told(told) {}
    const char* getName() const override { return "Recording splash"; }
    void run(const quv::Data&) override {}
    void start(const quv::Data&) override {}
    void stop(const quv::Data&) override {}
    void setStatus(const Lines& lines) override { _told.push_back(lines); }

private:
    std::vector<Lines>& _told;
};

// Notes its own destruction.
class NotASplash : public quv::Referenced
{
public:
    explicit NotASplash(bool& destroyed) : _destroyed(destroyed) {}
    ~NotASplash() override { _destroyed = true; }

private:
    bool& _destroyed;
};

// One log call: its level (-1 ... -6) and text.
using Step = std::pair<int, std::string>;

void apply(QuvSplashScreenManager& manager, const Step& step)
{
    switch (step.first)
    {
    case -1:
    case -2: manager.setStatus(step.second); break;
    case -3: manager.pushStatus(step.second); break;
    case -4: manager.popStatus(step.second); break;
    case -5: manager.beginStatusBlock(step.second); break;
    case -6: manager.endStatusBlock(step.second); break;
    default: break;
    }
}

struct StatusCase
{
    const char* name;
    std::vector<Step> steps;
    Lines current;           // the manager's lines after the steps
    std::vector<Lines> told; // what the splash was told by the steps, in order
};

TEST(SplashManager, StatusLinesFollowTheLogLevels)
{
    const StatusCase cases[] = {
        {"set replaces the last line", {{-1, "x"}, {-2, "y"}}, {"y"}, {{"x"}, {"y"}}},
        {"push opens an empty line", {{-3, "a"}, {-3, "b"}}, {"a", "b", ""}, {{"a", ""}, {"a", "b", ""}}},
        {"pop drops the last and sets the one below", {{-3, "a"}, {-1, "b"}, {-4, "c"}}, {"c"},
         {{"a", ""}, {"a", "b"}, {"c"}}},
        {"pop with one line does nothing", {{-1, "only"}, {-4, "gone"}}, {"only"}, {{"only"}}},
        {"end without a block does nothing", {{-1, "x"}, {-6, "end"}}, {"x"}, {{"x"}}},
        {"a block hides the lines until it ends",
         {{-3, "a"}, {-1, "x"}, {-5, "blk"}, {-1, "y"}, {-6, "end"}},
         {"a", "end"},
         {{"a", ""}, {"a", "x"}, {"a", "blk"}, {"a", "end"}}},
        {"nested blocks keep the first block's lines until the last end",
         {{-5, "first"}, {-5, "second"}, {-1, "hidden"}, {-6, "inner"}, {-3, "pushed"}, {-6, "outer"}},
         {"pushed", "outer"},
         {{"first"}, {"pushed", "outer"}}},
        {"four lines", {{-3, "1"}, {-3, "2"}, {-3, "3"}, {-1, "4"}}, {"1", "2", "3", "4"},
         {{"1", ""}, {"1", "2", ""}, {"1", "2", "3", ""}, {"1", "2", "3", "4"}}},
    };
    for (const StatusCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Lines> told;
        osg::ref_ptr<QuvSplashScreenManager> manager = new QuvSplashScreenManager;
        EXPECT_EQ(Lines{""}, manager->lines());
        ASSERT_TRUE(manager->setSplash(new RecordingSplash(told)));
        ASSERT_EQ(std::vector<Lines>{Lines{""}}, told); // told the lines at once
        told.clear();
        for (const Step& step : c.steps)
            apply(*manager, step);
        EXPECT_EQ(c.current, manager->lines());
        EXPECT_EQ(c.told, told);
    }
}

TEST(SplashManager, ASplashSetDuringABlockIsToldTheBlockLines)
{
    std::vector<Lines> told;
    osg::ref_ptr<QuvSplashScreenManager> manager = new QuvSplashScreenManager;
    manager->pushStatus("a");
    manager->beginStatusBlock("blk");
    manager->setStatus("unseen");
    ASSERT_TRUE(manager->setSplash(new RecordingSplash(told)));
    EXPECT_EQ(std::vector<Lines>{(Lines{"a", "blk"})}, told);
    EXPECT_FALSE(manager->isRunning()); // no window yet: installed, not started
}

TEST(SplashManager, AnObjectThatIsNoSplashIsRefusedAndReleased)
{
    std::vector<Lines> told;
    osg::ref_ptr<QuvSplashScreenManager> manager = new QuvSplashScreenManager;
    osg::ref_ptr<RecordingSplash> installed = new RecordingSplash(told);
    ASSERT_TRUE(manager->setSplash(installed.get()));
    bool destroyed = false;
    EXPECT_FALSE(manager->setSplash(new NotASplash(destroyed)));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(installed.get(), manager->splash());
    EXPECT_FALSE(manager->setSplash(nullptr));
    EXPECT_EQ(installed.get(), manager->splash());
}

TEST(SplashManager, UnreadableImagesAndMissingPluginsAreRefused)
{
    osg::ref_ptr<QuvSplashScreenManager> manager = new QuvSplashScreenManager;
    quvtest::NotifyCapture messages(osg::WARN);
    EXPECT_FALSE(manager->showImage("no-such-splash.png"));
    EXPECT_TRUE(messages.hasLine("** ERROR: Failed to load splash screen image: 'no-such-splash.png'"))
        << messages.text();
    EXPECT_FALSE(manager->hasImage());
    // Library names (either extension, any case) never go to the image reader.
    messages.clear();
    EXPECT_FALSE(manager->showImage("no-such-splash.DLL"));
    EXPECT_FALSE(manager->showImage("no-such-splash.So"));
    EXPECT_EQ(0, messages.countLine("** ERROR: Failed to load splash screen image: 'no-such-splash.DLL'"));
    EXPECT_EQ(0, messages.countLine("** ERROR: Failed to load splash screen image: 'no-such-splash.So'"));
}

} // namespace
