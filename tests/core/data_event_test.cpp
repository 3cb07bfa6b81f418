#include "core/EventKinds.h"

#include <gtest/gtest.h>

namespace {

TEST(QuvAny, TypedReadsMatchTheHeldTypeExactly)
{
    quv::any value(7);
    EXPECT_EQ(7, *value.holderValue<int>());
    EXPECT_EQ(nullptr, value.holderValue<unsigned>());
    EXPECT_EQ(nullptr, value.holderValue<float>());
    EXPECT_THROW(quv::any_cast<double>(value), quv::bad_any_cast);
    EXPECT_TRUE(quv::any().empty());
    EXPECT_EQ(nullptr, quv::any().holderValue<int>());
}

TEST(QuvAny, CopiesAndSwapsKeepValuesOfEveryKind)
{
    struct Big
    {
        double a, b, c;
    };
    quv::any small(2.5f), big(Big{1, 2, 3});
    quv::any copy(big);
    small.swap(big);
    EXPECT_EQ(3.0, small.holderValue<Big>()->c);
    EXPECT_EQ(2.5f, *big.holderValue<float>());
    EXPECT_EQ(2.0, copy.holderValue<Big>()->b);
    copy = quv::any(static_cast<const char*>("text"));
    EXPECT_STREQ("text", *copy.holderValue<const char*>());
}

TEST(QuvData, InsertKeepsTheCallersValue)
{
    quv::Data record;
    int node = 1, other = 2;
    record.insertValue("quv_node", &node);
    EXPECT_FALSE(record.insertValue("quv_node", &other));
    EXPECT_EQ(&node, *record.getValue<int*>("quv_node"));
}

TEST(QuvEvent, GettersReadTheirKeysWithExactTypes)
{
    quv::Event event(200);
    event.setValue("key", 7);
    event.setValue("x", 1.5);                       // a double, not a float
    event.setValue("y", 2.5f);
    event.setValue("message", static_cast<const char*>("hello"));
    EXPECT_EQ(7, event.getKey());
    EXPECT_EQ(0.0f, event.getX());
    EXPECT_EQ(2.5f, event.getY());
    EXPECT_STREQ("hello", event.getMessage());
    EXPECT_EQ(nullptr, event.getData());
    EXPECT_EQ(0, event.getId());
    EXPECT_EQ(0, event.getPort());
    EXPECT_FALSE(event.stop);
    EXPECT_FALSE(event.handled);
}

TEST(QuvEvent, KindsAnswerFromTheirFieldsWhateverTheRecordHolds)
{
    WindowSizeEvent size(640, 480);
    size.setValue("dx", 1);
    EXPECT_EQ(640, size.getDX());
    EXPECT_EQ(480, size.getDY());
    EXPECT_EQ(WINDOW_SIZE_EVENT, size.id);

    UpdateEvent update(12, 0.016, 3.5);
    EXPECT_EQ(12, update.getId());
    EXPECT_DOUBLE_EQ(0.016, update.getElapsed());
    EXPECT_DOUBLE_EQ(3.5, update.getTime());

    AsyncEvent async(4, 1, 2);
    EXPECT_EQ(4, async.getId());
    EXPECT_EQ(1, async.getMask());
    EXPECT_EQ(2, async.getKey());

    PathEvent path(3, 0.25f, "end");
    EXPECT_DOUBLE_EQ(0.25, path.getElapsed());
    EXPECT_STREQ("end", path.getMessage());

    DummyMouseMoveEvent dummy;
    dummy.setValue("x", 3.0f);
    EXPECT_EQ(0.0f, dummy.getX());
}

} // namespace
