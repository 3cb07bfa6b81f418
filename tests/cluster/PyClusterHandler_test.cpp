// The master's cluster handler: what each report of the core becomes on the
// wire, and which clients receive it.

#include "cluster/PyClusterHandler.h"
#include "cluster/QuvClusterRecords.h"
#include "core/Event.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::uint64_t ALL = ~std::uint64_t(0);

// Each record as "command param1 param2 x y z q [message] @mask".
struct Recorder
{
    std::vector<std::string> lines;
    PyClusterHandler::Sink sink()
    {
        return [this](const QuvCommandRecord& r, std::uint64_t mask) {
            char line[256];
            std::snprintf(line, sizeof line, "%d %d %d %g %g %g %g", r.command, r.param1, r.param2, r.x, r.y, r.z, r.q);
            std::string text = line;
            if (r.message && r.messageSize > 0)
                text += " [" + std::string(r.message, static_cast<std::size_t>(r.messageSize)) + "]";
            std::snprintf(line, sizeof line, " @%llx", static_cast<unsigned long long>(mask));
            lines.push_back(text + line);
        };
    }
};

TEST(PyClusterHandler, TransformReportsBecomeTheirCommands)
{
    struct Case
    {
        QuvClusterTransformRecord input;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{0, 5, 0, 1, {1, 2, 3, 4}}, {"2 5 1 1 2 3 4 @ffffffffffffffff"}},
        {{0, 5, 1, 2, {0, 0, 0, 1}}, {"194 5 2 0 0 0 1 @ffffffffffffffff"}},
        {{0, 5, 2, 0, {2, 2, 2, 0}}, {"4 5 0 2 2 2 0 @ffffffffffffffff"}},
        {{1, 3, 0, 7, {1, 2, 3, 9}}, {"133 3 0 1 2 3 2 @ffffffffffffffff"}},
        {{1, 3, 1, 2, {0, 1, 0, 0}}, {"157 3 2 0 1 0 0 @ffffffffffffffff"}},
        {{1, 3, 2, 0, {1, 1, 1, 0}}, {}},
        {{2, 8, 0, 3, {1, 2, 3, 17.9f}}, {"304 8 17 1 2 3 3 @ffffffffffffffff"}},
        {{3, 9, 0, 1, {1, 2, 3, 4}}, {"102 0 0 1 2 3 4 @ffffffffffffffff", "371 9 0 6 1 0 0 @ffffffffffffffff"}},
        {{3, 9, 1, 2, {0, 0, 0, 1}}, {"102 0 0 0 0 0 1 @ffffffffffffffff", "371 9 4 6 2 0 0 @ffffffffffffffff"}},
        {{3, 9, 2, 0, {1, 1, 1, 0}}, {"102 0 0 1 1 1 0 @ffffffffffffffff", "371 9 1 6 0 0 0 @ffffffffffffffff"}},
        {{4, 11, 0, 1, {1, 2, 3, 4}}, {"233 11 1 1 2 3 0 @ffffffffffffffff"}},
        {{4, 11, 1, 1, {0, 0, 1, 0}}, {"232 11 1 0 0 1 0 @ffffffffffffffff"}},
        {{4, 11, 2, 1, {1, 1, 1, 0}}, {}},
        {{5, 1, 0, 0, {0, 0, 0, 0}}, {}},
    };
    for (const Case& c : cases)
    {
        Recorder recorder;
        PyClusterHandler handler(recorder.sink());
        handler.handleInput(&c.input);
        EXPECT_EQ(c.expected, recorder.lines) << c.input.kind << " " << c.input.component;
    }
}

TEST(PyClusterHandler, ALinkNarrowsTheTransformsToItsClientsOnly)
{
    Recorder recorder;
    PyClusterHandler handler(recorder.sink());
    QuvClusterTransformRecord move{0, 5, 0, 0, {1, 0, 0, 0}};
    handler.setMask(12, 0x6);
    handler.handleInput(&move);
    const double times[2] = {1.5, 0.25};
    handler.beginFrame(times); // not a transform: all clients
    osg::Matrixf matrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    std::string sub = "arm";
    handler.setNodeMatrix(7, sub, &matrix, 1);
    handler.setMask(-1, 0);
    handler.handleInput(&move);
    EXPECT_EQ(std::vector<std::string>({"2 5 0 1 0 0 0 @6", recorder.lines[1], "102 0 0 1 2 3 4 @6",
                                        "103 0 0 5 6 7 8 @6", "104 0 0 9 10 11 12 @6", "105 0 0 13 14 15 16 @6",
                                        "154 7 1 0 0 0 0 [arm] @6", "2 5 0 1 0 0 0 @ffffffffffffffff"}),
              recorder.lines);
    EXPECT_EQ(ALL, handler.forwardingMask());
}

TEST(PyClusterHandler, FrameUpdateUserAndDisplayReportsGoToAllClients)
{
    std::vector<QuvCommandRecord> records;
    std::vector<std::uint64_t> masks;
    std::vector<std::string> messages;
    PyClusterHandler handler([&](const QuvCommandRecord& r, std::uint64_t mask) {
        records.push_back(r);
        masks.push_back(mask);
        messages.emplace_back(r.message ? std::string(r.message, static_cast<std::size_t>(r.messageSize)) : "");
    });
    handler.setMask(3, 0x2);
    const double times[2] = {12.5, 1.0 / 60.0};
    handler.beginFrame(times);
    handler.update(quv::Event(0));
    handler.sendUserState(4, "abc", 3);
    handler.setDrawMode(2);
    handler.setFramerate(1);
    ASSERT_EQ(5u, records.size());
    for (std::uint64_t mask : masks)
        EXPECT_EQ(ALL, mask);
    double stamp = 0, elapsed = 0;
    QuvClusterRecords::frameTimes(records[0], stamp, elapsed);
    EXPECT_EQ(340, records[0].command);
    EXPECT_EQ(0, records[0].param1);
    EXPECT_EQ(12.5, stamp);
    EXPECT_EQ(1.0 / 60.0, elapsed);
    EXPECT_EQ(340, records[1].command);
    EXPECT_EQ(1, records[1].param1);
    EXPECT_EQ(92, records[2].command);
    EXPECT_EQ(4, records[2].param1);
    EXPECT_EQ(4, records[2].param2);
    EXPECT_EQ("abc", messages[2]);
    EXPECT_EQ(333, records[3].command);
    EXPECT_EQ(9, records[3].param1);
    EXPECT_EQ(2, records[3].param2);
    EXPECT_EQ(333, records[4].command);
    EXPECT_EQ(8, records[4].param1);
    EXPECT_EQ(1, records[4].param2);
}

} // namespace
