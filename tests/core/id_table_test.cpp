#include "core/QuvIDTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An object that reports when it is destroyed.
class Probe : public quv::Object
{
public:
    explicit Probe(int* destroyed = nullptr) : _destroyed(destroyed) {}
    ~Probe() override
    {
        if (_destroyed)
            ++*_destroyed;
    }
    int GetObjectType() const override { return 5; }

private:
    int* _destroyed;
};

TEST(QuvIDTable, ReusesFreedIdsOldestFirst)
{
    QuvIDTable<Probe> table;
    EXPECT_EQ(0, table.add(new Probe));
    EXPECT_EQ(1, table.add(new Probe));
    EXPECT_EQ(2, table.add(new Probe));
    EXPECT_TRUE(table.remove(1));
    EXPECT_TRUE(table.remove(0));
    EXPECT_EQ(1, table.add(new Probe));
    EXPECT_EQ(0, table.add(new Probe));
    EXPECT_EQ(3, table.add(new Probe));
}

TEST(QuvIDTable, RemoveReleasesTheObjectOnceAndRefusesTwice)
{
    int destroyed = 0;
    QuvIDTable<Probe> table;
    int id = table.add(new Probe(&destroyed));
    EXPECT_TRUE(table.remove(id));
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(table.remove(id));
    EXPECT_FALSE(table.remove(7));
    EXPECT_FALSE(table.remove(-1));
    EXPECT_EQ(1u, table.freeIDs().size());
    EXPECT_EQ(nullptr, table.get(id));
}

TEST(QuvIDTable, AddObjectSetsTheIdAndKeepsOneReference)
{
    QuvIDTable<Probe> table;
    table.add(new Probe);
    osg::ref_ptr<Probe> probe = new Probe;
    EXPECT_EQ(1, table.addObject(probe.get()));
    EXPECT_EQ(1, probe->GetID());
    EXPECT_EQ(2, probe->referenceCount());
    table.remove(1);
    EXPECT_EQ(1, probe->referenceCount());
    // The table does not reset the object's id; the family's remove member does.
    EXPECT_EQ(1, probe->GetID());
}

TEST(QuvIDTable, ReserveIdPastTheEndGrowsToTheIdAndFreesTheGap)
{
    QuvIDTable<Probe> table;
    table.add(new Probe); // 0
    table.reserveID(4);
    EXPECT_EQ(5, table.size());
    EXPECT_FALSE(table.valid(4));
    EXPECT_FALSE(table.isFree(4));
    // The ids below the reserved one are handed out in ascending order ...
    EXPECT_EQ(1, table.add(new Probe));
    EXPECT_EQ(2, table.add(new Probe));
    EXPECT_EQ(3, table.add(new Probe));
    // ... and the reserved id never is.
    EXPECT_EQ(5, table.add(new Probe));
}

TEST(QuvIDTable, ReserveIdInsideTheTable)
{
    int destroyed = 0;
    QuvIDTable<Probe> table;
    table.add(new Probe);                 // 0
    table.add(new Probe(&destroyed));     // 1
    table.add(new Probe);                 // 2
    table.remove(1);
    table.remove(2);
    table.reserveID(1);
    EXPECT_FALSE(table.isFree(1));
    EXPECT_EQ(2, table.add(new Probe));   // 1 is skipped
    EXPECT_EQ(3, table.add(new Probe));
    // A used id is left as it is.
    table.reserveID(0);
    EXPECT_TRUE(table.valid(0));
    EXPECT_EQ(1, destroyed);
}

TEST(QuvIDTable, AddingTheSameObjectToItsFreedSlotKeepsOneReference)
{
    QuvIDTable<Probe> table;
    osg::ref_ptr<Probe> probe = new Probe;
    table.add(probe.get());
    table.remove(0);
    EXPECT_EQ(0, table.add(probe.get()));
    EXPECT_EQ(2, probe->referenceCount());
}

TEST(QuvIDTable, AppendIdsListsFilledSlotsInOrderAndClearEmpties)
{
    int destroyed = 0;
    QuvIDTable<Probe> table;
    for (int i = 0; i < 4; ++i)
        table.add(new Probe(&destroyed));
    table.remove(2);
    std::vector<int> ids{42};
    table.appendIDs(ids);
    EXPECT_EQ((std::vector<int>{42, 0, 1, 3}), ids);
    table.clear();
    EXPECT_EQ(4, destroyed);
    EXPECT_EQ(0, table.size());
    EXPECT_TRUE(table.freeIDs().empty());
    EXPECT_EQ(0, table.add(new Probe));
}

} // namespace
