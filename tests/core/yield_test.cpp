#include "core/QuvYieldManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class CountingYield : public QuvYieldImplementation
{
public:
    void beginYield() override { ++begins; }
    void endYield() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

class YieldManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { QuvYieldManager::get().setYieldImplementation(nullptr); }
};

TEST_F(YieldManagerTest, WithoutImplementationABracketDoesNothing)
{
    QuvYieldManager::get().setYieldImplementation(nullptr);
    QuvYieldManager::get().beginYield();
    QuvYieldManager::get().endYield();
    { QuvYieldScope scope; }
    EXPECT_EQ(nullptr, QuvYieldManager::get().getYieldImplementation());
}

TEST_F(YieldManagerTest, InstallingTheSameImplementationTwiceKeepsItsCount)
{
    osg::ref_ptr<CountingYield> yield = new CountingYield;
    QuvYieldManager::get().setYieldImplementation(yield.get());
    QuvYieldManager::get().setYieldImplementation(yield.get());
    EXPECT_EQ(2, yield->referenceCount());
    QuvYieldManager::get().setYieldImplementation(nullptr);
    EXPECT_EQ(1, yield->referenceCount());
}

TEST_F(YieldManagerTest, AnExceptionInsideABracketStillEndsItOnce)
{
    osg::ref_ptr<CountingYield> yield = new CountingYield;
    QuvYieldManager::get().setYieldImplementation(yield.get());
    try
    {
        QuvYieldScope scope;
        throw std::runtime_error("load failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(1, yield->begins);
    EXPECT_EQ(1, yield->ends);
}

TEST_F(YieldManagerTest, ClosingEarlyEndsTheBracketOnlyOnce)
{
    osg::ref_ptr<CountingYield> yield = new CountingYield;
    QuvYieldManager::get().setYieldImplementation(yield.get());
    {
        QuvYieldScope outer;
        {
            QuvYieldScope inner;
            inner.close();
            EXPECT_EQ(1, yield->ends);
        }
        EXPECT_EQ(2, yield->begins);
    }
    EXPECT_EQ(2, yield->ends);
}

TEST_F(YieldManagerTest, ACopySharesTheImplementation)
{
    osg::ref_ptr<CountingYield> yield = new CountingYield;
    QuvYieldManager original;
    original.setYieldImplementation(yield.get());
    QuvYieldManager copy(original);
    EXPECT_EQ(yield.get(), copy.getYieldImplementation());
    EXPECT_EQ(3, yield->referenceCount());
}

} // namespace
