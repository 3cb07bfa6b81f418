// The monitor list built from a described screen: numbering by output order
// whatever monitor is primary, names, clones, and the published options.

#include "core/QuvOptions.h"
#include "render/QuvMonitorList.h"

#include <osg/ref_ptr>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quv::x11::MonitorDescription;
using quv::x11::OutputDescription;
using quv::x11::Rect;
using quv::x11::ScreenDescription;

// An EDID base block whose monitor-name descriptor says `name`.
std::vector<std::uint8_t> edidNamed(const std::string& name)
{
    std::vector<std::uint8_t> edid(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), edid.begin());
    edid[21] = 53;
    edid[22] = 30;
    const std::size_t descriptor = 54;
    edid[descriptor + 3] = 0xFC;
    for (std::size_t i = 0; i < 13; ++i)
        edid[descriptor + 5 + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : (i == name.size() ? 0x0A : 0x20);
    return edid;
}

MonitorDescription monitor(Rect rect, bool primary, std::vector<int> outputs, const char* name = "")
{
    MonitorDescription m;
    m.rect = rect;
    m.primary = primary;
    m.outputs = std::move(outputs);
    m.name = name;
    return m;
}

// Three monitors, the primary on the last output; a disconnected output in between.
ScreenDescription threeMonitors()
{
    ScreenDescription screen;
    screen.randr = true;
    screen.rootRect = Rect{-1920, 0, 4480, 1440};
    screen.refreshRate = 60;
    screen.outputs = {OutputDescription{"DP-1", true, {}}, OutputDescription{"VGA-1", false, {}},
                      OutputDescription{"HDMI-1", true, edidNamed("Big Screen")}, OutputDescription{"DP-2", true, {}}};
    screen.monitors = {monitor(Rect{0, 0, 2560, 1440}, true, {3}), monitor(Rect{-1920, 0, 1920, 1080}, false, {0}),
                       monitor(Rect{2560, 0, 1280, 1024}, false, {2})};
    return screen;
}

TEST(MonitorList, NumbersFollowTheOutputsNotThePrimary)
{
    QuvMonitorList list;
    list.build(threeMonitors());
    ASSERT_EQ(3u, list.records().size());
    EXPECT_EQ(1, list.records()[0].number);
    EXPECT_EQ(u"DP-1", list.records()[0].name);
    EXPECT_EQ("-1920 0 1920 1080", QuvMonitorList::rectangleText(list.records()[0]));
    EXPECT_EQ(2, list.records()[1].number);
    EXPECT_EQ(u"Big Screen", list.records()[1].name); // from the EDID
    EXPECT_EQ(3, list.records()[2].number);
    EXPECT_TRUE(list.records()[2].primary);
    EXPECT_EQ(3, list.findPrimary()->number);
    EXPECT_EQ(nullptr, list.findNumber(4));
}

TEST(MonitorList, ClonedOutputsGiveTwoRecordsAndBareMonitorsNumberZero)
{
    ScreenDescription screen = threeMonitors();
    screen.monitors = {monitor(Rect{0, 0, 1920, 1080}, true, {0, 2}), monitor(Rect{1920, 0, 800, 600}, false, {}, "VIRTUAL")};
    QuvMonitorList list;
    list.build(screen);
    ASSERT_EQ(3u, list.records().size());
    EXPECT_EQ(0, list.records()[0].number);
    EXPECT_EQ(u"VIRTUAL", list.records()[0].name);
    EXPECT_EQ(1, list.records()[1].number);
    EXPECT_EQ(2, list.records()[2].number);
    EXPECT_EQ(QuvMonitorList::rectangleText(list.records()[1]), QuvMonitorList::rectangleText(list.records()[2]));
}

TEST(MonitorList, PublishesTheOptions)
{
    QuvMonitorList list;
    list.build(threeMonitors());
    osg::ref_ptr<QuvOptions> options = new QuvOptions;
    EXPECT_EQ(3, list.publish(*options));
    EXPECT_EQ("-1920", options->get("quv.monitor.x"));
    EXPECT_EQ("4480", options->get("quv.monitor.width"));
    EXPECT_EQ("60", options->get("quv.monitor.refresh_rate"));
    EXPECT_EQ("3", options->get("quv.monitor.count"));
    EXPECT_EQ("1", options->get("quv.monitor_0.id"));
    EXPECT_EQ("-1920 0 1920 1080", options->get("quv.monitor_0.rectangle"));
    EXPECT_EQ("Big Screen", options->get("quv.monitor_1.name"));
    EXPECT_EQ("3", options->get("quv.monitor.primary"));
}

TEST(MonitorList, WithoutRandrTheRootIsTheOneMonitor)
{
    ScreenDescription screen;
    screen.rootRect = Rect{0, 0, 1280, 1024};
    QuvMonitorList list;
    list.build(screen);
    ASSERT_EQ(1u, list.records().size());
    EXPECT_EQ("0 0 1280 1024", QuvMonitorList::rectangleText(list.records()[0]));
    EXPECT_TRUE(list.records()[0].primary);

    list.build(ScreenDescription()); // no display at all
    EXPECT_TRUE(list.records().empty());
}

TEST(MonitorList, NearestHoldsOrIsClosestToThePoint)
{
    QuvMonitorList list;
    list.build(threeMonitors());
    EXPECT_EQ(1, list.nearest(-100, 100)->number);
    EXPECT_EQ(3, list.nearest(100, 100)->number);
    EXPECT_EQ(2, list.nearest(5000, 500)->number);
    EXPECT_EQ(nullptr, QuvMonitorList().nearest(0, 0));
}

TEST(MonitorRefresh, DotClockOverTotals)
{
    EXPECT_EQ(60, quv::x11::refreshRate(148500000, 2200, 1125));
    EXPECT_EQ(0, quv::x11::refreshRate(148500000, 0, 1125));
    EXPECT_EQ(0, quv::x11::refreshRate(0, 1344, 806));
}

} // namespace
