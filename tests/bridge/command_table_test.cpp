// The command table without an interpreter: which slots are built, the
// cluster flags, the record's float conversions and the side registers.

#include "bridge/PythonApi.h"

#include "bridge/CommandTable.h"
#include "bridge/commands/SideRegisters.h"
#include "scene/QuvNode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace QuvPython;

class CommandTable : public ::testing::Test
{
protected:
    void SetUp() override { BuildCommandTable(); }
};

// Slots whose command family is not built yet; each raises NotImplementedError.
// Every family is built now, so none is listed.
const std::vector<std::pair<int, int>> kNotBuilt = {};

TEST_F(CommandTable, EverySlotHasAHandlerAndOnlyTheListedOnesAreNotBuilt)
{
    std::set<int> notBuilt;
    for (const auto& range : kNotBuilt)
        for (int command = range.first; command <= range.second; ++command)
            notBuilt.insert(command);
    for (int command = 0; command < CommandCount; ++command)
    {
        ASSERT_NE(nullptr, GetCommandHandler(command)) << command;
        EXPECT_EQ(notBuilt.count(command) == 0, IsCommandBuilt(command)) << command;
        EXPECT_EQ(notBuilt.count(command) != 0, GetCommandHandler(command) == &RaiseNotBuilt) << command;
    }
    EXPECT_EQ(nullptr, GetCommandHandler(-1));
    EXPECT_EQ(nullptr, GetCommandHandler(CommandCount));
}

TEST_F(CommandTable, ClusterFlagsFollowTheForwardingRules)
{
    const std::vector<int> local = {
        1,   9,   10,  15,  25,  27,  59,  61,  62,  67,  68,  70,  75,  76,  77,  79,  80,  87,  88,  89,  90,
        93,  94,  99,  109, 112, 117, 122, 123, 124, 125, 128, 129, 130, 131, 132, 134, 138, 140, 141, 143, 144,
        152, 155, 160, 171, 176, 177, 204, 205, 206, 207, 208, 210, 214, 215, 216, 217, 219, 220, 222, 223, 225,
        226, 227, 229, 236, 237, 238, 239, 240, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
        257, 258, 262, 263, 266, 267, 270, 271, 272, 273, 279, 280, 288, 289, 295, 297, 299, 300, 308, 314, 317,
        318, 320, 322, 323, 327, 328, 329, 330, 331, 332, 334, 338, 340, 352, 353, 355, 356, 357, 368, 369, 371,
        372, 376, 378, 388, 391, 393, 395, 396, 397, 400, 402, 403, 404};
    const std::vector<int> localAndMaster = {209, 301, 349, 350, 351};
    const std::vector<int> flush = {0, 20, 21, 23, 26, 146, 151, 173, 269, 383, 384};
    std::vector<unsigned> expected(CommandCount, 0u);
    for (int command : local)
        expected[command] = CLUSTER_LOCAL;
    for (int command : localAndMaster)
        expected[command] = CLUSTER_LOCAL | CLUSTER_MASTER;
    for (int command : flush)
        expected[command] = CLUSTER_FLUSH;
    expected[63] = CLUSTER_MASTER;
    for (int command = 0; command < CommandCount; ++command)
        EXPECT_EQ(expected[command], GetClusterFlags(command)) << command;
    EXPECT_EQ(0u, GetClusterFlags(-1));
    EXPECT_EQ(0u, GetClusterFlags(CommandCount));
}

TEST(CommandRecordFloats, ToIntTruncatesTowardZeroAndSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 0},       {2.9f, 2},           {-2.9f, -2},        {1e20f, INT_MAX}, {-1e20f, INT_MIN},
        {inf, INT_MAX},  {-inf, INT_MIN},     {std::nanf(""), 0}, {2147483520.0f, 2147483520},
        {-2147483648.0f, INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, toInt(c.first)) << c.first;
    EXPECT_TRUE(toBool(0.5f));
    EXPECT_FALSE(toBool(0.0f));
    EXPECT_FALSE(toBool(-0.0f));
}

QuvCommandRecord recordWith(const char* message, int size, int command = 325)
{
    QuvCommandRecord record;
    record.command = command;
    record.param1 = 7;
    record.x = 1.5f;
    record.message = message;
    record.messageSize = size;
    return record;
}

TEST(ExtraArgQueue, KeepsTheWholeMessageWithATerminatingZero)
{
    const char bytes[] = {'a', '\0', 'b', '\xff', 'c'};
    PushExtraArgs(recordWith(bytes, 5));
    PushExtraArgs(recordWith(nullptr, 0, 393));
    std::unique_ptr<QueuedRecord> first = PopExtraArgs();
    ASSERT_TRUE(first);
    EXPECT_EQ(325, first->record.command);
    EXPECT_EQ(7, first->record.param1);
    EXPECT_EQ(1.5f, first->record.x);
    ASSERT_EQ(5, first->record.messageSize);
    EXPECT_EQ(std::string(bytes, 5), std::string(first->record.message, 5));
    EXPECT_EQ('\0', first->record.message[5]);
    std::unique_ptr<QueuedRecord> second = PopExtraArgs();
    ASSERT_TRUE(second);
    EXPECT_EQ(393, second->record.command);
    EXPECT_EQ(nullptr, second->record.message);
    EXPECT_FALSE(PopExtraArgs());
}

TEST(SideRegisters, EachThreadFillsItsOwn)
{
    PendingMatrix().fill(1.0f);
    ExtraVector() = {1.0f, 2.0f, 3.0f};
    PendingText() = "main";
    PushExtraArgs(recordWith("main", 4));
    std::array<float, 16> otherMatrix{};
    std::string otherText;
    bool otherQueueEmpty = false;
    std::thread other([&] {
        otherMatrix = PendingMatrix();
        otherText = PendingText();
        otherQueueEmpty = !PopExtraArgs();
        PendingMatrix().fill(9.0f);
        PendingText() = "other";
    });
    other.join();
    EXPECT_EQ((std::array<float, 16>{}), otherMatrix);
    EXPECT_EQ("", otherText);
    EXPECT_TRUE(otherQueueEmpty);
    EXPECT_EQ(1.0f, PendingMatrix()[15]);
    EXPECT_EQ("main", PendingText());
    std::unique_ptr<QueuedRecord> mine = PopExtraArgs();
    ASSERT_TRUE(mine);
    EXPECT_STREQ("main", mine->record.message);
}

// Runs the handler of a command that only stores into the side registers.
void store(const QuvCommandRecord& record)
{
    PyObject* result = GetCommandHandler(record.command)(record);
    ASSERT_EQ(Py_None, result);
    Py_DECREF(result);
}

QuvCommandRecord storeRecord(int command, int param1, int param2, float x, float y, float z, float q)
{
    QuvCommandRecord record;
    record.command = command;
    record.param1 = param1;
    record.param2 = param2;
    record.x = x;
    record.y = y;
    record.z = z;
    record.q = q;
    return record;
}

std::vector<int> stencilFields(const QuvStencilFunc& s)
{
    return {s.function, s.reference, s.functionMask, s.stencilFailOperation, s.depthFailOperation,
            s.depthPassOperation, s.writeMask};
}

// The stencil, combiner, separate alpha and blend colour records start at
// their defaults in each thread, and a second thread filling them (a
// director between the main thread's steps) leaves the main thread's alone.
TEST_F(CommandTable, RenderStateRecordsStartAtTheirDefaultsInEachThread)
{
    const std::vector<int> stencilDefaults = {0x207, 0, -1, 0x1E00, 0x1E00, 0x1E00, -1};
    store(storeRecord(42, 1, 0xFF, 0x203, 7.9f, 0, 0));      // function, reference, read mask
    store(storeRecord(302, 0, 0x2101, 1, 2.5f, 3, 0.25f));   // combine RGB, sources, red
    store(storeRecord(354, 0, 4, 0x302, 0x303, 0, 0));       // separate alpha factors
    store(storeRecord(354, 0, 6, 0.1f, 0.2f, 0.3f, 0.4f));   // blend colour
    std::vector<int> otherStencil;
    int otherCombine = -1;
    std::array<int, 2> otherAlpha{};
    std::array<float, 4> otherColour{1, 1, 1, 1};
    std::thread director([&] {
        otherStencil = stencilFields(StencilRecord());
        otherCombine = CombinerRecord().combineRGB;
        otherAlpha = SeparateAlphaFactors();
        otherColour = BlendColour();
        store(storeRecord(42, 1, 0x0F, 0x201, 1, 0, 0));
        store(storeRecord(302, 0, 0x2100, 4, 5, 6, 0.75f));
        store(storeRecord(354, 0, 4, 1, 0, 0, 0));
    });
    director.join();
    EXPECT_EQ(stencilDefaults, otherStencil);
    EXPECT_EQ(0, otherCombine);
    EXPECT_EQ((std::array<int, 2>{-1, -1}), otherAlpha);
    EXPECT_EQ((std::array<float, 4>{}), otherColour);

    EXPECT_EQ((std::vector<int>{0x203, 7, 0xFF, 0x1E00, 0x1E00, 0x1E00, -1}), stencilFields(StencilRecord()));
    const QuvTextureCombiner& combiner = CombinerRecord();
    EXPECT_EQ(0x2101, combiner.combineRGB);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), std::vector<int>(combiner.sourceRGB, combiner.sourceRGB + 3));
    EXPECT_EQ(0.25f, combiner.constantColor[0]);
    EXPECT_EQ((std::array<int, 2>{0x302, 0x303}), SeparateAlphaFactors());
    EXPECT_EQ((std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}), BlendColour());
}

} // namespace
