// Link operators: what each type does to a matrix (one row per type), the
// settings edge cases, their order within a stage, adding and removing them
// on a link, and the link resets checked on what a link writes to a node.

#include "core/MatrixUtils.h"
#include "core/Quv.h"
#include "events/links/QuvLink.h"
#include "tests/events/LinkTestLinkables.h"
#include "tests/events/LinkTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/Matrixd>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using linktest::CountingLinkable;
using linktest::expectQuat;
using linktest::expectVec3;
using linktest::yaw;

// A matrix of the Euler angles in degrees, unit scale and translation (1, 2, 3).
osg::Matrixd withEuler(double yawDegrees, double pitch, double roll)
{
    osg::Matrixd m = osg::Matrixd::rotate(MatrixUtils::quatFromEuler(yawDegrees, pitch, roll));
    m.setTrans(1.0, 2.0, 3.0);
    return m;
}

// The input of every row: Euler angles (30, 20, 10).
osg::Matrixd input() { return withEuler(30.0, 20.0, 10.0); }

osg::Matrixd withTranslation(double x, double y, double z)
{
    osg::Matrixd m = input();
    m.setTrans(x, y, z);
    return m;
}

const osg::Quat kYaw90 = yaw(90.0);
// The target linkable of rows 11 to 15 and 19 sits at (0, 0, 5) or is asked at (11, 2, 3).
const osg::Matrixd kTarget = osg::Matrixd::translate(0.0, 0.0, 5.0);

struct OperatorRow
{
    int type;
    std::array<float, 4> parameters; // a parameter x of -99 names the target linkable's id
    std::function<osg::Matrixd()> expected;
};

const OperatorRow kRows[] = {
    {0, {0.0f, 0.70710678f, 0.0f, 0.70710678f}, [] { return osg::Matrixd::rotate(kYaw90) * input(); }},
    {1, {0.0f, 0.70710678f, 0.0f, 0.70710678f}, [] { return input() * osg::Matrixd::rotate(kYaw90); }},
    {2, {1.0f, 0.0f, 0.0f, 0.0f}, [] { return osg::Matrixd::translate(1.0, 0.0, 0.0) * input(); }},
    {3, {1.0f, 0.0f, 0.0f, 0.0f}, [] { return withTranslation(2.0, 2.0, 3.0); }},
    {4, {2.0f, 2.0f, 2.0f, 0.0f}, [] { return osg::Matrixd::scale(2.0, 2.0, 2.0) * input(); }},
    {5, {2.0f, 2.0f, 2.0f, 0.0f}, [] { return input() * osg::Matrixd::scale(2.0, 2.0, 2.0); }},
    {6, {5.0f, 6.0f, 7.0f, 5.0f}, [] { return withTranslation(5.0, 2.0, 7.0); }},
    {7, {3.0f, -1.0f, 2.0f, 0.0f}, [] { return withTranslation(3.0, -1.0, 2.0); }},
    {8, {0.0f, 1.5f, 1.0f, 3.0f}, [] { return withTranslation(1.0, 1.5, 3.0); }},
    {9, {-1.0f, -2.0f, -3.0f, 4.0f},
     [] {
         osg::Matrixd m = osg::Matrixd::rotate(MatrixUtils::quatFromEuler(30.0, 20.0, 10.0).inverse());
         m.setTrans(1.0, 2.0, 3.0);
         return m;
     }},
    {10, {50.0f, 0.0f, 0.0f, 1.0f}, [] { return withEuler(50.0, 20.0, 10.0); }},
    {11, {-99.0f, 7.0f, 1.0f, 0.0f}, [] { return kTarget * input(); }},
    {12, {-99.0f, 7.0f, 1.0f, 0.0f}, [] { return input() * kTarget; }},
    {13, {2.0f, 1.0f, 3.0f, 0.0f}, [] { return withEuler(20.0, 30.0, 10.0); }},
    {14, {-99.0f, 7.0f, 1.0f, 0.0f}, [] { return osg::Matrixd::inverse(kTarget) * input(); }},
    {15, {-99.0f, 7.0f, 1.0f, 0.0f}, [] { return input() * osg::Matrixd::inverse(kTarget); }},
    {16, {1.0f, 0.0f, -0.5f, 0.0f},
     [] {
         osg::Matrixd m = input();
         MatrixUtils::setScale(m, osg::Vec3d(2.0, 1.0, 0.5));
         return m;
     }},
    {17, {0.0f, 0.0f, 0.0f, 0.0f}, [] { return osg::Matrixd::inverse(input()); }},
    {18, {2.0f, 0.0f, 1.0f, 0.0f}, [] { return withEuler(60.0, 0.0, 10.0); }},
    // The target is read in mode 1, where the test linkable answers (11, 2, 3):
    // straight along +x from the translation, so +z turns to +x.
    {19, {-99.0f, 7.0f, 1.0f, 0.0f},
     [] {
         osg::Matrixd m = osg::Matrixd::rotate(yaw(90.0));
         m.setTrans(1.0, 2.0, 3.0);
         return m;
     }},
    {20, {0.0f, 0.75f, 0.0f, 0.0f}, [] { return withTranslation(0.75, 2.25, 3.0); }},
};

// A linkable at (0, 0, 5) in mode 0 and at (11, 2, 3) in mode 1.
class TargetLinkable : public CountingLinkable
{
public:
    bool getPosition(float* out, int mode) override
    {
        const float at[2][3] = {{0.0f, 0.0f, 5.0f}, {11.0f, 2.0f, 3.0f}};
        std::copy(at[mode == 1], at[mode == 1] + 3, out);
        return true;
    }
};

class OperatorTable : public ::testing::TestWithParam<OperatorRow>
{
};

TEST_P(OperatorTable, ChangesTheMatrixAsTheTypeSays)
{
    const OperatorRow& row = GetParam();
    osg::ref_ptr<TargetLinkable> target = new TargetLinkable;
    const int targetId = engine().Linkable_Add(target.get());
    std::array<float, 4> parameters = row.parameters;
    if (parameters[0] == -99.0f)
        parameters[0] = static_cast<float>(targetId);

    osg::ref_ptr<QuvLink::Operator> op = QuvLink::Operator::create(row.type);
    ASSERT_TRUE(op.valid());
    EXPECT_EQ(row.type, op->getType());
    EXPECT_EQ(22, op->GetObjectType());
    op->setParameters(parameters[0], parameters[1], parameters[2], parameters[3]);
    osg::Matrixd m = input();
    op->apply(m);
    const osg::Matrixd expected = row.expected();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.ptr()[i], m.ptr()[i], 1e-5) << "element " << i;
}

INSTANTIATE_TEST_SUITE_P(Types, OperatorTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<OperatorRow>& info) {
                             return "Type" + std::to_string(info.param.type);
                         });

// --- Settings edge cases ---

osg::Matrixd applied(int type, std::array<float, 4> parameters, const osg::Matrixd& start = input())
{
    osg::ref_ptr<QuvLink::Operator> op = QuvLink::Operator::create(type);
    op->setParameters(parameters[0], parameters[1], parameters[2], parameters[3]);
    osg::Matrixd m = start;
    op->apply(m);
    return m;
}

std::array<float, 4> reported(int type, std::array<float, 4> parameters)
{
    osg::ref_ptr<QuvLink::Operator> op = QuvLink::Operator::create(type);
    op->setParameters(parameters[0], parameters[1], parameters[2], parameters[3]);
    std::array<float, 4> out{};
    op->getParameters(out.data());
    return out;
}

TEST(OperatorSettings, FactoryRefusesTypesOutsideZeroToTwenty)
{
    EXPECT_EQ(nullptr, QuvLink::Operator::create(-1));
    EXPECT_EQ(nullptr, QuvLink::Operator::create(21));
}

TEST(OperatorSettings, SwapMapsFallBackToTheirOwnAxis)
{
    EXPECT_EQ((std::array<float, 4>{1.0f, 2.0f, 3.0f, 9.0f}), reported(7, {0.0f, 7.0f, -4.0f, 9.0f}));
    EXPECT_EQ(osg::Vec3d(1.0, 2.0, 3.0), applied(7, {0.0f, 7.0f, -4.0f, 0.0f}).getTrans());
    EXPECT_EQ((std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}), reported(9, {0.0f, 5.0f, -5.0f, 0.0f}));
    EXPECT_EQ((std::array<float, 4>{-3.0f, 2.0f, 3.0f, 0.0f}), reported(13, {-3.0f, 0.0f, 8.0f, 0.0f}));
    // Truncated toward zero: -1.9 is -1.
    EXPECT_EQ(osg::Vec3d(-1.0, 2.0, 3.0), applied(7, {-1.9f, 2.0f, 3.0f, 0.0f}).getTrans());
}

TEST(OperatorSettings, ClampTakesItsAxisWithinZeroToTwoAndNeedsFlags)
{
    EXPECT_EQ((std::array<float, 4>{0.0f, 1.0f, 2.0f, 3.0f}), reported(8, {0.0f, 1.0f, 5.0f, 3.0f}));
    EXPECT_EQ(osg::Vec3d(1.0, 2.0, 1.0), applied(8, {0.0f, 1.0f, 5.0f, 3.0f}).getTrans());
    EXPECT_EQ(osg::Vec3d(1.0, 2.0, 3.0), applied(8, {0.0f, 1.0f, 5.0f, 0.0f}).getTrans());
    EXPECT_EQ(osg::Vec3d(5.0, 2.0, 3.0), applied(8, {5.0f, 6.0f, -2.0f, 1.0f}).getTrans());
    EXPECT_EQ(osg::Vec3d(1.0, 2.0, 3.0), applied(8, {5.0f, 6.0f, -2.0f, 2.0f}).getTrans());
}

TEST(OperatorSettings, ScaleOffsetNeverGoesBelowZero)
{
    const osg::Vec3d s = MatrixUtils::getScale(applied(16, {-2.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(0.0, s.x(), 1e-9);
    EXPECT_NEAR(1.0, s.y(), 1e-9);
}

TEST(OperatorSettings, SnapWaitsForAnIncrementAndHonoursTheThreshold)
{
    osg::ref_ptr<QuvLink::Operator> snap = QuvLink::Operator::create(20);
    float parameters[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    snap->getParameters(parameters);
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}),
              (std::array<float, 4>{parameters[0], parameters[1], parameters[2], parameters[3]}));
    osg::Matrixd m = withTranslation(1.2, 2.3, 3.7);
    snap->apply(m);
    EXPECT_EQ(osg::Vec3d(1.2, 2.3, 3.7), m.getTrans());
    snap->setParameters(2.0f, 1.0f, 0.0f, 0.0f); // axis mask x only
    snap->apply(m);
    EXPECT_EQ(osg::Vec3d(1.2, 2.3, 3.7), m.getTrans());
    snap->setParameters(0.0f, 1.0f, 0.0f, 0.0f); // increment 1
    snap->getParameters(parameters);
    EXPECT_EQ((std::array<float, 4>{1.0f, -1.0f, 1.0f, 0.0f}),
              (std::array<float, 4>{parameters[0], parameters[1], parameters[2], parameters[3]}));
    snap->apply(m);
    EXPECT_NEAR(1.0, m.getTrans().x(), 1e-9);
    EXPECT_NEAR(2.3, m.getTrans().y(), 1e-9);
    snap->setParameters(2.0f, 7.0f, 0.0f, 0.0f);
    snap->setParameters(1.0f, 0.25f, 0.0f, 0.0f); // moves further than 0.25 are not made
    m = withTranslation(1.2, 2.3, 3.8);
    snap->apply(m);
    EXPECT_NEAR(1.0, m.getTrans().x(), 1e-9);
    EXPECT_NEAR(2.3, m.getTrans().y(), 1e-9);
    EXPECT_NEAR(4.0, m.getTrans().z(), 1e-9);
}

TEST(OperatorSettings, SetPosAndSetEulerDoNothingWithoutAMask)
{
    EXPECT_EQ(osg::Vec3d(1.0, 2.0, 3.0), applied(6, {5.0f, 6.0f, 7.0f, 0.0f}).getTrans());
    const osg::Matrixd unchanged = applied(10, {50.0f, 0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(input().ptr()[i], unchanged.ptr()[i], 1e-12);
}

TEST(OperatorSettings, LinkableOperatorsDoNothingWithoutALinkableOrMask)
{
    osg::ref_ptr<TargetLinkable> target = new TargetLinkable;
    const int id = engine().Linkable_Add(target.get());
    for (int type : {11, 12, 14, 15, 19})
    {
        const osg::Matrixd unresolved = applied(type, {9999.0f, 7.0f, 1.0f, 0.0f});
        EXPECT_EQ(input(), unresolved) << type;
    }
    for (int type : {11, 12, 14, 15})
        EXPECT_EQ(input(), applied(type, {static_cast<float>(id), 7.0f, 0.0f, 0.0f})) << type;
}

// --- On a link ---

class LinkOperators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = new CountingLinkable;
        destination = new CountingLinkable;
        link = engine().Link_Create(source.get(), destination.get(), 0);
    }

    osg::ref_ptr<CountingLinkable> source;
    osg::ref_ptr<CountingLinkable> destination;
    int link = -1;
};

TEST_F(LinkOperators, AFreshOperatorReportsZerosAndABadIndexTheDefault)
{
    const int op = engine().Link_AddOperator(link, 7, 0, 1);
    ASSERT_EQ(0, op);
    float out[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    engine().Link_GetOperator(link, op, out);
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}), (std::array<float, 4>{out[0], out[1], out[2], out[3]}));
    engine().Link_GetOperator(link, 5, out);
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}), (std::array<float, 4>{out[0], out[1], out[2], out[3]}));
    engine().Link_GetOperator(9999, 0, out);
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}), (std::array<float, 4>{out[0], out[1], out[2], out[3]}));
}

TEST_F(LinkOperators, BadTypesAndStagesMakeNothing)
{
    EXPECT_EQ(-1, engine().Link_AddOperator(link, 21, 0, 0));
    EXPECT_EQ(-1, engine().Link_AddOperator(link, 0, 0, 3));
    EXPECT_EQ(-1, engine().Link_AddOperator(9999, 0, 0, 0));
    EXPECT_EQ(0, engine().Link_AddOperator(link, 0, 0, 0));
}

TEST_F(LinkOperators, FreedIndicesAreReusedOldestFirst)
{
    EXPECT_EQ(0, engine().Link_AddOperator(link, 3, 0, 1));
    EXPECT_EQ(1, engine().Link_AddOperator(link, 3, 0, 1));
    EXPECT_EQ(2, engine().Link_AddOperator(link, 3, 0, 1));
    engine().Link_RemoveOperator(link, 2);
    engine().Link_RemoveOperator(link, 0);
    engine().Link_RemoveOperator(link, 7); // unused: ignored
    EXPECT_EQ(2, engine().Link_AddOperator(link, 3, 0, 1));
    EXPECT_EQ(0, engine().Link_AddOperator(link, 3, 0, 1));
    EXPECT_EQ(3, engine().Link_AddOperator(link, 3, 0, 1));
}

TEST_F(LinkOperators, EqualPrioritiesRunInTheOrderAddedLowerFirst)
{
    // Position stage: translate by +1 x, then scale by 2, unless the order changes.
    const int translate = engine().Link_AddOperator(link, 3, 0, 1);
    engine().Link_SetOperator(link, translate, 1.0f, 0.0f, 0.0f, 0.0f);
    const int scale = engine().Link_AddOperator(link, 5, 0, 1);
    engine().Link_SetOperator(link, scale, 2.0f, 2.0f, 2.0f, 0.0f);
    engine().Link_UpdateManual(link);
    expectVec3(destination->position, 2.0f, 0.0f, 0.0f);

    const int early = engine().Link_AddOperator(link, 3, -1, 1);
    engine().Link_SetOperator(link, early, 0.0f, 1.0f, 0.0f, 0.0f);
    engine().Link_UpdateManual(link);
    expectVec3(destination->position, 2.0f, 2.0f, 0.0f);
}

// --- Resets on a real node ---

class LinkReset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = engine().AddGroup(0, -1);
        b = engine().AddGroup(0, -1);
        link = engine().Link_Create(engine().Linkable_Get(a, 0), engine().Linkable_Get(b, 0), 0);
    }

    void turnSource(const osg::Quat& q)
    {
        engine().Node_SetRotationQuat(a, static_cast<float>(q.x()), static_cast<float>(q.y()),
                                      static_cast<float>(q.z()), static_cast<float>(q.w()), 0);
    }

    // What the link writes to the destination node now.
    std::array<float, 4> written()
    {
        engine().Update(0x80, 0.0);
        std::array<float, 4> q{};
        engine().Node_GetQuat(b, q.data(), 0);
        return q;
    }

    // Adds a post-multiplied rotation operator at priority 2 turning by q.
    void addRotationAfter(const osg::Quat& q)
    {
        const int extra = engine().Link_AddOperator(link, 1, 0, 2);
        engine().Link_SetOperator(link, extra, static_cast<float>(q.x()), static_cast<float>(q.y()),
                                  static_cast<float>(q.z()), static_cast<float>(q.w()));
    }

    static osg::Quat rotationOf(const osg::Matrixd& m) { return MatrixUtils::getQuat(m); }

    const osg::Quat atReset = MatrixUtils::quatFromEuler(30.0, 20.0, 10.0);
    const osg::Quat later = MatrixUtils::quatFromEuler(-40.0, 5.0, 25.0);
    int a = -1, b = -1, link = -1;
};

TEST_F(LinkReset, PostMultipliedResetCancelsTheOrientationAtTheReset)
{
    turnSource(atReset);
    engine().Link_Reset(link, 0x08);
    expectQuat(written().data(), osg::Quat());
    turnSource(later);
    const osg::Quat expected = rotationOf(osg::Matrixd::rotate(later) * osg::Matrixd::rotate(atReset.inverse()));
    expectQuat(written().data(), expected);
}

TEST_F(LinkReset, PreMultipliedResetAppliesTheInverseFirst)
{
    turnSource(atReset);
    engine().Link_Reset(link, 0x10);
    expectQuat(written().data(), osg::Quat());
    turnSource(later);
    const osg::Quat expected = rotationOf(osg::Matrixd::rotate(atReset.inverse()) * osg::Matrixd::rotate(later));
    expectQuat(written().data(), expected);
}

TEST_F(LinkReset, HeadingResetCancelsOnlyTheYaw)
{
    turnSource(atReset);
    engine().Link_Reset(link, 0x80);
    const osg::Quat cancel = MatrixUtils::quatFromEuler(-30.0, 0.0, 0.0);
    const std::array<float, 4> q = written();
    expectQuat(q.data(), rotationOf(osg::Matrixd::rotate(atReset) * osg::Matrixd::rotate(cancel)));
    double euler[3];
    MatrixUtils::getEuler(osg::Matrixd::rotate(osg::Quat(q[0], q[1], q[2], q[3])), euler);
    EXPECT_GT(std::fabs(euler[1]) + std::fabs(euler[2]), 1.0); // pitch and roll still come through
}

TEST_F(LinkReset, FlagTwentyRemovesTheResetOperator)
{
    turnSource(atReset);
    engine().Link_Reset(link, 0x08);
    written();
    engine().Link_Reset(link, 0x20);
    expectQuat(written().data(), atReset);
}

TEST_F(LinkReset, FlagsFortySevenEmptyTheOperatorsAndZeroThePosition)
{
    engine().Node_SetTranslation(a, 1.0f, 2.0f, 3.0f, 0);
    const int op = engine().Link_AddOperator(link, 3, 0, 1);
    engine().Link_SetOperator(link, op, 5.0f, 0.0f, 0.0f, 0.0f);
    engine().Link_AddOperator(link, 0, 0, 2);
    engine().Link_Reset(link, 0x47);
    float offset[3];
    engine().Link_GetOffset(link, offset);
    expectVec3(offset, -1.0f, -2.0f, -3.0f);
    written();
    float position[3];
    engine().Node_GetTranslation(b, position, 0);
    expectVec3(position, 0.0f, 0.0f, 0.0f);
    float parameters[4];
    engine().Link_GetOperator(link, op, parameters);
    EXPECT_EQ(1.0f, parameters[3]);
    EXPECT_EQ(0, engine().Link_AddOperator(link, 3, 0, 1));
}

TEST_F(LinkReset, DefaultPriorityCancelsBeforeTheOrientationOperators)
{
    const osg::Quat yaw10 = yaw(10.0);
    addRotationAfter(yaw10);
    turnSource(atReset);
    engine().Link_Reset(link, 0x08);
    expectQuat(written().data(), yaw10);
}

TEST_F(LinkReset, ResetPriorityZeroIncludesTheOperatorsUpToZero)
{
    engine().Option_Set("quv.link.resetOriPriority", "0", false);
    const osg::Quat yaw10 = yaw(10.0);
    addRotationAfter(yaw10);
    turnSource(atReset);
    engine().Link_Reset(link, 0x08);
    expectQuat(written().data(), osg::Quat());
}

TEST_F(LinkReset, AFailedOrientationReadStopsBeforeFlagTwenty)
{
    osg::ref_ptr<CountingLinkable> source = new CountingLinkable;
    osg::ref_ptr<CountingLinkable> destination = new CountingLinkable;
    linktest::setQuat(source->orientation, yaw(30.0));
    const int other = engine().Link_Create(source.get(), destination.get(), 0);
    engine().Link_Reset(other, 0x08);
    std::array<float, 4> before{};
    engine().Link_GetOperator(other, 0, before.data());
    expectQuat(before.data(), yaw(-30.0));

    source->failOrientation = true;
    engine().Link_Reset(other, 0x08 | 0x20);
    std::array<float, 4> after{};
    engine().Link_GetOperator(other, 0, after.data());
    EXPECT_EQ(before, after);

    source->failOrientation = false;
    engine().Link_Reset(other, 0x20);
    engine().Link_GetOperator(other, 0, after.data());
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}), after);
}

} // namespace
