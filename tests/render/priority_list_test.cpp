#include "render/QuvPriorityList.h"

#include "core/Referenced.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Item : public quv::Referenced
{
public:
    explicit Item(std::string n) : name(std::move(n)) {}
    std::string name;
};

std::vector<std::string> order(const QuvPriorityList<Item>& list)
{
    std::vector<std::string> names;
    for (const auto& entry : list)
        names.push_back(entry.object->name);
    return names;
}

TEST(QuvPriorityList, EqualPrioritiesKeepInsertionOrder)
{
    osg::ref_ptr<Item> a = new Item("a"), b = new Item("b"), c = new Item("c"), d = new Item("d");
    QuvPriorityList<Item> list;
    list.add(a.get(), 0);
    list.add(b.get(), 0);
    list.add(c.get(), -1);
    list.add(d.get(), 5);
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b", "d"}), order(list));
}

TEST(QuvPriorityList, ReferenceObjectOfEqualPriorityGoesBehindTheNewEntry)
{
    osg::ref_ptr<Item> a = new Item("a"), b = new Item("b"), c = new Item("c");
    QuvPriorityList<Item> list;
    list.add(a.get(), 1);
    list.add(b.get(), 1);
    list.add(c.get(), 1, b.get());
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), order(list));
}

TEST(QuvPriorityList, ReferenceOfAnotherPriorityIsIgnored)
{
    osg::ref_ptr<Item> a = new Item("a"), b = new Item("b"), c = new Item("c");
    QuvPriorityList<Item> list;
    list.add(a.get(), 1);
    list.add(b.get(), 2);
    // b has priority 2, so it does not qualify as a place for priority 1 ...
    list.add(c.get(), 1, b.get());
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), order(list));
    // ... and with nothing of a greater priority the entry goes to the end.
    osg::ref_ptr<Item> d = new Item("d");
    list.add(d.get(), 9, a.get());
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b", "d"}), order(list));
}

TEST(QuvPriorityList, RemoveUnlinksEveryEntryOfTheObject)
{
    osg::ref_ptr<Item> a = new Item("a"), b = new Item("b");
    QuvPriorityList<Item> list;
    list.add(a.get(), 0);
    list.add(b.get(), 1);
    list.add(a.get(), 2);
    EXPECT_EQ(3, a->referenceCount());
    list.remove(a.get());
    EXPECT_EQ((std::vector<std::string>{"b"}), order(list));
    EXPECT_EQ(1, a->referenceCount());
    EXPECT_FALSE(list.contains(a.get()));
}

TEST(QuvPriorityList, MovingAnEntryToTheSamePriorityPutsItBehindItsPeers)
{
    osg::ref_ptr<Item> a = new Item("a"), b = new Item("b"), c = new Item("c");
    QuvPriorityList<Item> list;
    list.add(a.get(), 0);
    list.add(b.get(), 0);
    list.add(c.get(), 0);
    list.remove(a.get());
    list.add(a.get(), 0);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), order(list));
}

} // namespace
