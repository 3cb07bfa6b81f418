#include "core/QuvMousePointer.h"

#include "platform/registry/RegistryStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

#include <cstdlib>
#include <string>

using quvmouse::SystemKind;
using quvmouse::WindowsPointer;
using quv::registry::RegistryStore;

namespace {

// Points the registry store at a user configuration folder of the test's own,
// and back at the real one afterwards.
class MouseSettings : public ::testing::Test
{
protected:
    MouseSettings()
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        _hadConfig = old != nullptr;
        if (_hadConfig)
            _oldConfig = old;
        setenv("XDG_CONFIG_HOME", _config.path().c_str(), 1);
        RegistryStore::get().reload();
    }
    ~MouseSettings() override
    {
        if (_hadConfig)
            setenv("XDG_CONFIG_HOME", _oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        RegistryStore::get().reload();
    }

    // Writes the two mouse values; an empty text leaves the value out.
    void setMouse(const std::string& sensitivity, const std::string& speed)
    {
        std::string text = "[HKEY_CURRENT_USER\\Control Panel\\Mouse]\n";
        if (!sensitivity.empty())
            text += "MouseSensitivity = " + sensitivity + "\n";
        if (!speed.empty())
            text += "MouseSpeed = " + speed + "\n";
        _config.write("quvane/registry.ini", text);
        RegistryStore::get().reload();
    }

    // Moves once and returns the x output.
    static int moveX(WindowsPointer& pointer, int dx)
    {
        int x = 0, y = 0;
        pointer.move(dx, 0, x, y);
        EXPECT_EQ(y, 0);
        return x;
    }

private:
    quvtest::TempDir _config;
    bool _hadConfig = false;
    std::string _oldConfig;
};

} // namespace

TEST_F(MouseSettings, WithoutSettingsTheDefaultsHold)
{
    osg::ref_ptr<quvmouse::Pointer> pointer = quvmouse::createPointer();
    auto* windows = dynamic_cast<WindowsPointer*>(pointer.get());
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->systemKind(), SystemKind::Other);
    EXPECT_FLOAT_EQ(windows->sensitivity(), 10.0f);
    EXPECT_TRUE(windows->enhanced());
    EXPECT_EQ(windows->speedIndex(), 0);
}

TEST_F(MouseSettings, ValuesThatDoNotFitAreIgnored)
{
    struct Case
    {
        const char* sensitivity;
        const char* speed;
        float expectedSensitivity;
        bool expectedEnhanced;
    };
    const Case cases[] = {
        {"100", "10", 10.0f, true}, // both too long for the system's buffers
        {"7", "0", 7.0f, false},
        {"15", "1", 15.0f, true},
        {"15", "2", 15.0f, false},
        {"", "1", 10.0f, true},    // no sensitivity value
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.sensitivity) + " / " + c.speed);
        setMouse(c.sensitivity, c.speed);
        WindowsPointer pointer(SystemKind::Other);
        EXPECT_FLOAT_EQ(pointer.sensitivity(), c.expectedSensitivity);
        EXPECT_EQ(pointer.enhanced(), c.expectedEnhanced);
    }
}

TEST_F(MouseSettings, SpeedIndexFollowsTheSensitivity)
{
    const std::pair<const char*, int> cases[] = {
        {"1", -5}, {"2", -4}, {"3", -3}, {"9", 0}, {"10", 0}, {"11", 0}, {"12", 1}, {"20", 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        setMouse(c.first, "0");
        EXPECT_EQ(WindowsPointer(SystemKind::Other).speedIndex(), c.second);
    }
}

TEST_F(MouseSettings, NeutralSensitivityWithoutAccelerationPassesMotion)
{
    setMouse("10", "0");
    WindowsPointer pointer(SystemKind::Other);
    int x = 0, y = 0;
    pointer.move(3, -2, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -2);
    EXPECT_FLOAT_EQ(pointer.remainderX(), 0.0f);
}

TEST_F(MouseSettings, ConstantMultiplierCarriesTheRemainder)
{
    setMouse("20", "0");
    WindowsPointer pointer(SystemKind::Other);
    ASSERT_EQ(pointer.speedIndex(), 5);
    EXPECT_EQ(moveX(pointer, 1), 3);
    EXPECT_FLOAT_EQ(pointer.remainderX(), 0.5f);
    EXPECT_EQ(moveX(pointer, 1), 4);
    EXPECT_FLOAT_EQ(pointer.remainderX(), 0.0f);
}

TEST_F(MouseSettings, ConstantMultiplierTruncatesTowardsZero)
{
    setMouse("2", "0"); // index -4, multiplier 1/16
    WindowsPointer pointer(SystemKind::XP);
    EXPECT_EQ(moveX(pointer, -8), 0);
    EXPECT_FLOAT_EQ(pointer.remainderX(), -0.5f);
    EXPECT_EQ(moveX(pointer, -8), -1);
}

TEST_F(MouseSettings, NoMotionMeansNoGainAndTheFirstSegment)
{
    setMouse("10", "1");
    WindowsPointer pointer(SystemKind::Other);
    int x = 0, y = 0;
    pointer.move(20, 0, x, y);
    EXPECT_EQ(pointer.segment(), 3);
    EXPECT_GT(pointer.gain(), 0.0f);
    pointer.move(0, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FLOAT_EQ(pointer.gain(), 0.0f);
    EXPECT_EQ(pointer.segment(), 0);
}

TEST_F(MouseSettings, AcceleratedMotionFollowsTheCurve)
{
    setMouse("10", "1");
    WindowsPointer pointer(SystemKind::XP);
    // Speed 3 / 3.5 lies on segment 1; entering it from segment 0 averages
    // the two segments' gains.
    EXPECT_EQ(moveX(pointer, 3), 1);
    EXPECT_EQ(pointer.segment(), 1);
    EXPECT_NEAR(pointer.gain(), 0.640423f, 1e-5);
    EXPECT_NEAR(pointer.remainderX(), 0.921268f, 1e-5);
    // Staying on the segment uses its gain alone.
    EXPECT_EQ(moveX(pointer, 3), 3);
    EXPECT_NEAR(pointer.gain(), 0.711908f, 1e-5);
}

TEST_F(MouseSettings, RemainderResetDependsOnTheVariant)
{
    setMouse("10", "1");
    struct Case
    {
        const char* name;
        SystemKind kind;
        int secondDx;
        int expectedX;
        float expectedRemainder;
    };
    const Case cases[] = {
        // Turning round clears the remainder before use, except on the other variant.
        {"XP turns", SystemKind::XP, -1, -1, 0.431063f},
        {"Vista turns", SystemKind::Vista, -1, -1, 0.431063f},
        {"other turns", SystemKind::Other, -1, 0, 0.384787f},
        // Standing still clears it on XP only.
        {"XP stops", SystemKind::XP, 0, 0, 0.0f},
        {"Vista stops", SystemKind::Vista, 0, 0, 0.921268f},
        {"other stops", SystemKind::Other, 0, 0, 0.967378f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WindowsPointer pointer(c.kind);
        moveX(pointer, 3);
        EXPECT_EQ(moveX(pointer, c.secondDx), c.expectedX);
        EXPECT_NEAR(pointer.remainderX(), c.expectedRemainder, 1e-5);
    }
}

TEST_F(MouseSettings, ResetForgetsTheHistory)
{
    setMouse("10", "1");
    WindowsPointer pointer(SystemKind::Vista);
    moveX(pointer, 3);
    pointer.reset();
    EXPECT_EQ(pointer.segment(), 0);
    EXPECT_FLOAT_EQ(pointer.gain(), 0.0f);
    EXPECT_FLOAT_EQ(pointer.remainderX(), 0.0f);
    // The same motion again gives what it gave the first time.
    EXPECT_EQ(moveX(pointer, 3), 1);
    EXPECT_NEAR(pointer.remainderX(), 0.921268f, 1e-5);
}
