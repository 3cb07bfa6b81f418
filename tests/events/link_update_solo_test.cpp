// How a link copies its source to its destination: channels, matrix
// sources, offsets, chains and cycles, disabled links, link order, and the
// merge, flag and blend linkables as sources. One table of cases, each run
// through the facade and the frame's link step.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/links/QuvLink.h"
#include "tests/events/LinkTestLinkables.h"
#include "tests/events/LinkTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/Matrixd>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using linktest::CountingLinkable;
using linktest::expectQuat;
using linktest::expectVec3;
using linktest::MatrixCountingLinkable;
using linktest::yaw;
using Ref = osg::ref_ptr<CountingLinkable>;

// The link step of one frame.
void linkStep() { engine().Update(0x80, 0.0); }

Ref linkable(int sourceType = 7, int destType = 7, const char* label = "")
{
    return new CountingLinkable(sourceType, destType, label);
}

// The linkable of a generic id (type 7).
quv::Linkable* generic(int id) { return engine().Linkable_Get(id, 7); }

struct UpdateCase
{
    const char* name;
    std::function<void()> run;
};

const UpdateCase kCases[] = {
    {"NewLinkWritesPositionAndOrientationButNotScale",
     [] {
         Ref source = linkable(), destination = linkable();
         source->position[0] = 1.0f;
         source->position[1] = 2.0f;
         source->position[2] = 3.0f;
         linktest::setQuat(source->orientation, yaw(30.0));
         source->scale[0] = source->scale[1] = source->scale[2] = 2.0f;
         ASSERT_GE(engine().Link_Create(source.get(), destination.get(), 0), 0);
         linkStep();
         EXPECT_EQ(1, destination->positionWrites);
         EXPECT_EQ(1, destination->orientationWrites);
         EXPECT_EQ(0, destination->scaleWrites);
         EXPECT_EQ(0, source->scaleReads);
         expectVec3(destination->position, 1.0f, 2.0f, 3.0f);
         expectQuat(destination->orientation, yaw(30.0));
     }},
    {"MaskSevenWritesScaleOnlyWhenTheSourceOrTheOverrideHasIt",
     [] {
         Ref source = linkable(3), destination = linkable();
         destination->scale[0] = destination->scale[1] = destination->scale[2] = 5.0f;
         const int link = engine().Link_Create(source.get(), destination.get(), 0);
         engine().Link_SetMask(link, 7);
         linkStep();
         EXPECT_EQ(0, destination->scaleWrites);
         engine().Link_SetSourceMaskOverride(link, 4);
         linkStep();
         EXPECT_EQ(1, destination->scaleWrites);
         EXPECT_EQ(0, source->scaleReads);
         expectVec3(destination->scale, 1.0f, 1.0f, 1.0f);
     }},
    {"PositionOnlyDestinationStillCarriesOrientationIntoTheMatrixStage",
     [] {
         Ref source = linkable(3), destination = linkable(7, 1);
         linktest::setQuat(source->orientation, yaw(90.0));
         const int link = engine().Link_Create(source.get(), destination.get(), 0);
         const int op = engine().Link_AddOperator(link, 2, 0, 0); // pre-multiplied translation
         engine().Link_SetOperator(link, op, 0.0f, 0.0f, 1.0f, 0.0f);
         linkStep();
         // One unit along the source's own +z, which the 90 degree yaw turns to +x.
         expectVec3(destination->position, 1.0f, 0.0f, 0.0f);
         EXPECT_EQ(0, destination->orientationWrites);
         EXPECT_EQ(1, source->orientationReads);
     }},
    {"OffsetIsAddedAfterAMatrixSource",
     [] {
         osg::ref_ptr<MatrixCountingLinkable> source = new MatrixCountingLinkable;
         source->matrix = osg::Matrixf::translate(1.0f, 2.0f, 3.0f);
         Ref destination = linkable();
         const int link = engine().Link_Create(source.get(), destination.get(), 0);
         engine().Link_SetOffset(link, 10.0f, 0.0f, 0.0f);
         linkStep();
         EXPECT_EQ(1, source->matrixReads);
         EXPECT_EQ(0, source->positionReads);
         expectVec3(destination->position, 11.0f, 2.0f, 3.0f);
     }},
    {"FailingGetMatrixFallsBackToChannelReads",
     [] {
         osg::ref_ptr<MatrixCountingLinkable> source = new MatrixCountingLinkable;
         source->failMatrix = true;
         source->position[0] = 4.0f;
         source->position[1] = 5.0f;
         source->position[2] = 6.0f;
         Ref destination = linkable();
         engine().Link_Create(source.get(), destination.get(), 0);
         linkStep();
         EXPECT_EQ(1, source->matrixReads);
         EXPECT_EQ(1, source->positionReads);
         EXPECT_EQ(1, source->orientationReads);
         expectVec3(destination->position, 4.0f, 5.0f, 6.0f);
     }},
    {"FailedPositionReadWritesNoPositionAndSkipsTheOffset",
     [] {
         Ref source = linkable(), destination = linkable();
         source->failPosition = true;
         const int link = engine().Link_Create(source.get(), destination.get(), 0);
         engine().Link_SetOffset(link, 1.0f, 1.0f, 1.0f);
         linkStep();
         EXPECT_EQ(0, destination->positionWrites);
         EXPECT_EQ(1, destination->orientationWrites);
     }},
    {"ReadingTheLastDestinationOfAChainBringsTheChainUpToDate",
     [] {
         Ref a = linkable(), b = linkable(), c = linkable();
         engine().Link_Create(a.get(), b.get(), 0);
         engine().Link_Create(b.get(), c.get(), 0);
         a->position[0] = 7.0f;
         a->position[1] = 8.0f;
         a->position[2] = 9.0f;
         float read[3];
         c->getPosition(read, 0);
         expectVec3(read, 7.0f, 8.0f, 9.0f);
         expectVec3(b->position, 7.0f, 8.0f, 9.0f);
     }},
    {"TwoLinkCycleTerminates",
     [] {
         Ref a = linkable(), b = linkable();
         a->position[0] = 1.0f;
         engine().Link_Create(a.get(), b.get(), 0);
         engine().Link_Create(b.get(), a.get(), 0);
         linkStep();
         float read[3];
         a->getPosition(read, 0);
         EXPECT_LT(a->writes() + b->writes(), 20);
     }},
    {"DisabledLinkRunsOnlyManuallyAndWhenReadAsALinkable",
     [] {
         Ref source = linkable(), destination = linkable();
         source->position[0] = 1.0f;
         source->position[1] = 2.0f;
         source->position[2] = 3.0f;
         const int link = engine().Link_Create(source.get(), destination.get(), 0);
         engine().Link_SetEnabled(link, 0);
         linkStep();
         float read[3];
         destination->getPosition(read, 0);
         EXPECT_EQ(0, destination->writes());
         engine().Linkable_GetPosition(link, 19, read, 0);
         expectVec3(read, 1.0f, 2.0f, 3.0f);
         EXPECT_EQ(0, destination->writes());
         engine().Link_UpdateManual(link);
         EXPECT_EQ(1, destination->positionWrites);
         expectVec3(destination->position, 1.0f, 2.0f, 3.0f);
     }},
    {"InactiveLinkRunsOnlyManually",
     [] {
         Ref source = linkable(), destination = linkable();
         const int link = engine().Link_Create(source.get(), destination.get(), 0);
         QuvEngineState::get().context().links.get(link)->SetObjectActive(false);
         linkStep();
         EXPECT_EQ(0, destination->writes());
         engine().Link_UpdateManual(link);
         EXPECT_EQ(2, destination->writes());
     }},
    {"EqualPrioritiesRunInCreationOrderLowerPrioritiesFirst",
     [] {
         std::vector<std::string> log;
         Ref destination = linkable(7, 7, "D");
         destination->log = &log;
         Ref first = linkable(), second = linkable(), early = linkable();
         first->position[0] = 1.0f;
         second->position[0] = 2.0f;
         early->position[0] = 3.0f;
         engine().Link_Create(first.get(), destination.get(), 5);
         engine().Link_Create(second.get(), destination.get(), 5);
         engine().Link_Create(early.get(), destination.get(), 0);
         linkStep();
         EXPECT_EQ((std::vector<std::string>{"D:p3", "D:p1", "D:p2"}), log);
     }},
    {"MergeTakesPositionFromOneAndOrientationFromTheOther",
     [] {
         Ref positions = linkable(), orientations = linkable(), destination = linkable();
         positions->position[0] = 1.0f;
         linktest::setQuat(orientations->orientation, yaw(45.0));
         const int merged = engine().Linkable_CreateMerged(positions.get(), orientations.get());
         engine().Link_Create(generic(merged), destination.get(), 0);
         linkStep();
         expectVec3(destination->position, 1.0f, 0.0f, 0.0f);
         expectQuat(destination->orientation, yaw(45.0));
         EXPECT_EQ(0, positions->orientationReads);
         EXPECT_EQ(0, orientations->positionReads);

         // The null linkable offers no orientation; the merge still reports 3.
         const int partial = engine().Linkable_CreateMerged(positions.get(), engine().Linkable_Get(0, 20));
         EXPECT_EQ(3, engine().Linkable_GetSourceMask(partial, 7));
         float q[4];
         EXPECT_FALSE(generic(partial)->getOrientation(q, 0));
     }},
    {"FlagFourReadsAndWritesTheWrappedLinkableInModeFour",
     [] {
         Ref wrapped = linkable(), other = linkable();
         const int flagged = engine().Linkable_CreateFlagged(wrapped.get(), 4);
         EXPECT_EQ(4, engine().FlagLinkable_GetFlag(flagged));
         const int reading = engine().Link_Create(generic(flagged), other.get(), 0);
         engine().Link_SetSourceFlag(reading, 1);
         const int writing = engine().Link_Create(other.get(), generic(flagged), 0);
         engine().Link_SetDestinationFlag(writing, 5);
         linkStep();
         ASSERT_FALSE(wrapped->readModes.empty());
         ASSERT_FALSE(wrapped->writeModes.empty());
         for (int mode : wrapped->readModes)
             EXPECT_EQ(4, mode);
         for (int mode : wrapped->writeModes)
             EXPECT_EQ(4, mode);
     }},
    {"BlendFactorZeroOrOneNeverReadsTheOtherSide",
     [] {
         Ref begin = linkable(), end = linkable();
         begin->position[0] = 1.0f;
         end->position[0] = 2.0f;
         end->failPosition = true;
         const int blend = engine().Linkable_CreateBlend(begin.get(), end.get());
         float read[3];
         engine().Linkable_GetPosition(blend, 7, read, 0);
         expectVec3(read, 1.0f, 0.0f, 0.0f);
         EXPECT_EQ(0, end->positionReads);

         end->failPosition = false;
         begin->failPosition = true;
         engine().BlendLinkable_SetBlend(blend, 1.0f, 7);
         const int beginReads = begin->positionReads;
         engine().Linkable_GetPosition(blend, 7, read, 0);
         expectVec3(read, 2.0f, 0.0f, 0.0f);
         EXPECT_EQ(beginReads, begin->positionReads);
     }},
    {"BlendHalfFailsWhenOneSideFails",
     [] {
         Ref begin = linkable(), end = linkable(), destination = linkable();
         begin->position[0] = 2.0f;
         end->position[0] = 4.0f;
         linktest::setQuat(end->orientation, yaw(90.0));
         const int blend = engine().Linkable_CreateBlend(begin.get(), end.get());
         engine().BlendLinkable_SetBlend(blend, 0.5f, 3);
         engine().Link_Create(generic(blend), destination.get(), 0);
         linkStep();
         expectVec3(destination->position, 3.0f, 0.0f, 0.0f);
         expectQuat(destination->orientation, yaw(45.0));

         end->failPosition = true;
         linkStep();
         EXPECT_EQ(1, destination->positionWrites);
         EXPECT_EQ(2, destination->orientationWrites);
     }},
    {"BlendFactorTwoGivesTwiceTheEndMinusTheBegin",
     [] {
         Ref begin = linkable(), end = linkable();
         begin->position[0] = begin->position[1] = begin->position[2] = 1.0f;
         end->position[0] = 2.0f;
         end->position[1] = 3.0f;
         end->position[2] = 4.0f;
         const int blend = engine().Linkable_CreateBlend(begin.get(), end.get());
         engine().BlendLinkable_SetBlend(blend, 2.0f, 1);
         EXPECT_EQ(2.0f, engine().BlendLinkable_GetBlend(blend, 3));
         EXPECT_EQ(0.0f, engine().BlendLinkable_GetBlend(blend, 2));
         float read[3];
         engine().Linkable_GetPosition(blend, 7, read, 0);
         expectVec3(read, 3.0f, 5.0f, 7.0f);
     }},
};

class LinkUpdate : public ::testing::TestWithParam<UpdateCase>
{
protected:
    // Run as one program the cases share the engine: no link outlives its case.
    void TearDown() override
    {
        std::vector<int> links, linkables;
        QuvEngineState::get().context().links.appendIDs(links);
        QuvEngineState::get().context().linkables.appendIDs(linkables);
        for (int id : links)
            engine().Link_Remove(id);
        for (int id : linkables)
            engine().Linkable_Remove(id);
    }
};

TEST_P(LinkUpdate, Case)
{
    GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkUpdate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

} // namespace
