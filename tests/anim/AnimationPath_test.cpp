// Animation paths from their classes: the segment search of every loop mode,
// the interpolation modes, channels that span part of the path, tangents,
// distances and constant speed, event crossings, and the degenerate paths that
// must give finite values.

#include "tests/anim/PathTestSupport.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Matrixf>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace pathtest;

// ---- Segment search and loop modes

struct LoopCase
{
    const char* name;
    int loopMode;
    float time;
    float x;
};

// Positions equal the key times: keys at 0, 2, 4 (span 4).
const LoopCase kLoopCases[] = {
    {"OnceStartsAtTheFirstPoint", 0, 0.0f, 0.0f},
    {"OnceStopsAtTheLastPoint", 0, 9.0f, 4.0f},
    {"RepeatShowsTheEndAtAWholeSpan", 1, 4.0f, 4.0f},
    {"RepeatStartsAgainAfterTheSpan", 1, 4.5f, 0.5f},
    {"RepeatAtZeroShowsTheFirstPoint", 1, 0.0f, 0.0f},
    {"RepeatBelowZeroCountsFromTheEnd", 1, -1.0f, 3.0f},
    {"SwingRunsBackInTheSecondHalf", 2, 5.0f, 3.0f},
    {"SwingTurnsAtTheEnd", 2, 4.0f, 4.0f},
    {"SwingIsForwardAgainInTheThirdHalf", 2, 9.0f, 1.0f},
};

class LoopModes : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P(LoopModes, ShowThePositionOfTheMappedTime)
{
    const LoopCase& c = GetParam();
    Path path = linePath({{0.0f, 0.0f}, {2.0f, 2.0f}, {4.0f, 4.0f}}, c.loopMode);
    EXPECT_NEAR(c.x, xAt(*path, c.time), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Paths, LoopModes, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationPath, SwingUsesTheReverseSegmentAndAutoRotateFacesBackwards)
{
    Path path = linePath({{0.0f, 0.0f}, {2.0f, 2.0f}, {4.0f, 4.0f}}, 2);
    path->setInterpolationMode(0, 2);
    path->rebuild();
    QuvAnimationPath::Place place;
    ASSERT_TRUE(path->findSegment(0, 5.0f, false, place));
    EXPECT_TRUE(place.reverse);
    EXPECT_EQ(2, place.first);
    EXPECT_EQ(1, place.second);
    EXPECT_NEAR(0.5f, place.fraction, 1e-6f);

    path->setAutoRotate(true);
    for (const auto& [time, direction] : {std::pair{1.0f, 1.0f}, std::pair{5.0f, -1.0f}})
    {
        path->setTime(time);
        float q[4];
        path->getOrientation(q, 0);
        const osg::Vec3f facing = osg::Quat(q[0], q[1], q[2], q[3]) * osg::Vec3f(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(direction, facing.x(), 1e-4f) << "time " << time;
    }
}

TEST(AnimationPath, ClosedLoopRunsFromTheLastPointBackToTheFirst)
{
    Path path = linePath({{1.0f, 0.0f}, {5.0f, 4.0f}}, 3);
    EXPECT_FLOAT_EQ(5.0f, path->getDuration());
    EXPECT_NEAR(4.0f, xAt(*path, 4.0f), 1e-5f);
    EXPECT_NEAR(2.0f, xAt(*path, 4.5f), 1e-5f);
    EXPECT_NEAR(0.0f, xAt(*path, 5.0f), 1e-5f);
    EXPECT_NEAR(2.0f, xAt(*path, 2.0f), 1e-5f);
}

TEST(AnimationPath, OnePointHoldsItsValuesAndNoPointKeepsTheDefaults)
{
    Path empty = new QuvAnimationPath;
    empty->setTime(3.0f);
    float p[3], q[4], s[3];
    empty->getPosition(p, 0);
    empty->getOrientation(q, 0);
    empty->getScale(s, 0);
    EXPECT_EQ(osg::Vec3f(0, 0, 0), osg::Vec3f(p[0], p[1], p[2]));
    EXPECT_EQ(osg::Vec4f(0, 0, 0, 1), osg::Vec4f(q[0], q[1], q[2], q[3]));
    EXPECT_EQ(osg::Vec3f(1, 1, 1), osg::Vec3f(s[0], s[1], s[2]));
    float m[16];
    empty->getMatrixAtTime(1.0f, m);
    EXPECT_EQ(osg::Matrixf(), osg::Matrixf(m));

    Path one = linePath({{2.0f, 7.0f}});
    for (float t : {0.0f, 1.0f, 5.0f})
        EXPECT_FLOAT_EQ(7.0f, xAt(*one, t));
}

TEST(AnimationPath, PointsKeepTimeOrderWithNegativeTimesAtZeroAndTiesInAddingOrder)
{
    Path path = new QuvAnimationPath;
    Point a = positionPoint(1.0f), b = positionPoint(2.0f), c = positionPoint(3.0f), d = positionPoint(4.0f);
    path->addControlPoint(a.get(), 2.0f);
    path->addControlPoint(b.get(), -2.0f);
    path->addControlPoint(c.get(), 2.0f);
    path->addControlPoint(d.get(), 1.0f);
    ASSERT_EQ(4, path->getControlPointCount());
    EXPECT_EQ(b.get(), path->getControlPoint(0));
    EXPECT_EQ(d.get(), path->getControlPoint(1));
    EXPECT_EQ(a.get(), path->getControlPoint(2));
    EXPECT_EQ(c.get(), path->getControlPoint(-1));
    EXPECT_FLOAT_EQ(0.0f, path->getControlPointTime(0));
    EXPECT_EQ(nullptr, path->getControlPoint(4));
    EXPECT_FLOAT_EQ(0.0f, path->getControlPointTime(-5));
}

// ---- Interpolation

TEST(AnimationPath, LinearHoldAndJumpBetweenTwoKeys)
{
    Path path = linePath({{0.0f, 0.0f}, {2.0f, 10.0f}});
    EXPECT_NEAR(2.5f, xAt(*path, 0.5f), 1e-5f);
    path->setInterpolationMode(0, 4);
    EXPECT_FLOAT_EQ(0.0f, xAt(*path, 1.99f));
    EXPECT_FLOAT_EQ(10.0f, xAt(*path, 2.0f));
    path->setInterpolationMode(0, 5);
    EXPECT_FLOAT_EQ(0.0f, xAt(*path, 0.0f));
    EXPECT_FLOAT_EQ(10.0f, xAt(*path, 0.01f));
    // A point's own mode wins over the channel's.
    path->getControlPoint(0)->setInterpolationMode(0, 1);
    EXPECT_NEAR(5.0f, xAt(*path, 1.0f), 1e-5f);
}

TEST(AnimationPath, RotationsAreSlerped)
{
    Path path = new QuvAnimationPath;
    const osg::Quat turned(osg::PI_2, osg::Vec3d(0, 1, 0));
    path->addControlPoint(point(1, osg::Vec4f(0, 0, 0, 1)).get(), 0.0f);
    path->addControlPoint(point(1, osg::Vec4f(turned.asVec4())).get(), 1.0f);
    path->setTime(0.5f);
    float q[4];
    path->getOrientation(q, 0);
    osg::Quat expected;
    expected.slerp(0.5, osg::Quat(), turned);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], q[i], 1e-5f);
}

TEST(AnimationPath, SplineModesTwoAndThreeAgreeAndAStraightSplineEases)
{
    Path two = linePath({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}});
    Path three = linePath({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}});
    two->setInterpolationMode(0, 2);
    three->setInterpolationMode(0, 3);
    two->computeTangents(0);
    three->computeTangents(0);
    for (float t : {0.1f, 0.5f, 1.3f, 1.9f})
        EXPECT_FLOAT_EQ(xAt(*two, t), xAt(*three, t)) << t;

    // With in-data and out-data equal to the values the segment is straight
    // and eased: slower than linear near the ends, symmetric about the middle.
    Path eased = linePath({{0.0f, 0.0f}, {1.0f, 10.0f}});
    eased->setInterpolationMode(0, 2);
    EXPECT_NEAR(5.0f, xAt(*eased, 0.5f), 1e-5f);
    EXPECT_NEAR(10.0f * (3 * 0.0625f - 2 * 0.015625f), xAt(*eased, 0.25f), 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, positionAt(*eased, 0.25f).y());
}

TEST(AnimationPath, AChannelDefinedOnPartOfThePathHoldsItsEndValues)
{
    Path path = new QuvAnimationPath;
    const float times[] = {0.0f, 1.0f, 2.0f, 3.0f};
    for (float t : times)
    {
        Point p = positionPoint(t);
        if (t == 1.0f || t == 2.0f)
            p->setData(2, osg::Vec4f(t, t, t, 0.0f));
        path->addControlPoint(p.get(), t);
    }
    for (int mode : {1, 2, 4})
    {
        path->setInterpolationMode(2, mode);
        for (const auto& [time, scale] : {std::pair{0.0f, 1.0f}, std::pair{0.5f, 1.0f}, std::pair{1.5f, 1.5f},
                                          std::pair{2.5f, 2.0f}, std::pair{3.0f, 2.0f}})
        {
            path->setTime(time);
            float s[3];
            path->getScale(s, 0);
            if (mode == 4 && time == 1.5f)
                EXPECT_FLOAT_EQ(1.0f, s[0]) << "hold";
            else
                EXPECT_NEAR(scale, s[0], 1e-5f) << "mode " << mode << " time " << time;
        }
    }
    // The held stretches have no length.
    EXPECT_NEAR(3.0f, path->getTotalDistance(), 1e-5f);
}

TEST(AnimationPath, MatrixAtTimeScalesRotatesThenTranslatesAndLeavesThePathAlone)
{
    Path path = new QuvAnimationPath;
    const osg::Quat yaw(osg::PI_2, osg::Vec3d(0, 0, 1));
    for (float t : {0.0f, 1.0f})
    {
        Point p = positionPoint(t * 4.0f, 1.0f, 2.0f);
        p->setData(1, osg::Vec4f(yaw.asVec4()));
        p->setData(2, osg::Vec4f(2.0f, 2.0f, 2.0f, 0.0f));
        path->addControlPoint(p.get(), t);
    }
    float m[16];
    path->getMatrixAtTime(0.5f, m);
    const osg::Matrixf expected =
        osg::Matrixf::scale(2, 2, 2) * osg::Matrixf::rotate(yaw) * osg::Matrixf::translate(2.0f, 1.0f, 2.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.ptr()[i], m[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(0.0f, path->getTime());
}

// ---- Tangents

TEST(AnimationPath, TangentsNeedThreePointsAndAreZeroOnAStraightLine)
{
    Path two = linePath({{0.0f, 0.0f}, {1.0f, 5.0f}});
    two->getControlPoint(0)->setDataOut(0, osg::Vec4f(1.0f, 1.0f, 0.0f, 0.0f));
    {
        quvtest::NotifyCapture log;
        two->computeTangents(0);
        EXPECT_EQ(std::vector<std::string>{"** WARNING: Need at least three control points to calculate tangents"},
                  log.lines());
    }
    EXPECT_EQ(osg::Vec4f(1.0f, 1.0f, 0.0f, 0.0f), two->getControlPoint(0)->channel(0).out);
    EXPECT_EQ(osg::Vec4f(5.0f, 0.0f, 0.0f, 0.0f), two->getControlPoint(1)->channel(0).in);

    Path line = linePath({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}});
    line->computeTangents(0);
    const QuvControlPoint::ChannelData& middle = line->getControlPoint(1)->channel(0);
    EXPECT_EQ(middle.value, middle.in);
    EXPECT_EQ(middle.value, middle.out);
    EXPECT_TRUE(middle.inSet && middle.outSet);

    // At a corner the tangent lies along the travel, half the shorter arm long.
    Path corner = new QuvAnimationPath;
    corner->addControlPoint(positionPoint(0, 0).get(), 0.0f);
    corner->addControlPoint(positionPoint(2, 0).get(), 1.0f);
    corner->addControlPoint(positionPoint(2, 4).get(), 2.0f);
    corner->computeTangents(0);
    const osg::Vec4f t = corner->getControlPoint(1)->channel(0).out - corner->getControlPoint(1)->channel(0).value;
    EXPECT_NEAR(1.0f, t.length(), 1e-5f);
    EXPECT_GT(t.x() + t.y(), 0.0f); // towards the next point's side
}

// ---- Distances and constant speed

TEST(AnimationPathDistance, AStraightTwoPointPath)
{
    Path path = linePath({{0.0f, 0.0f}, {2.0f, 10.0f}});
    EXPECT_FLOAT_EQ(10.0f, path->getTotalDistance());
    EXPECT_NEAR(5.0f, path->getDistanceAtTime(1.0f), 1e-5f);
    EXPECT_NEAR(1.5f, path->getTimeAtDistance(7.5f), 1e-5f);
    EXPECT_FLOAT_EQ(10.0f, path->getDistanceAtControlPoint(-1));
    EXPECT_FLOAT_EQ(0.0f, path->getDistanceAtControlPoint(5));
    EXPECT_FLOAT_EQ(2.0f, path->getTimeAtControlPoint(-1));

    path->setConstantSpeed(0, true);
    path->setConstantSpeedValue(0, 5.0f);
    EXPECT_FLOAT_EQ(2.0f, path->getDuration());
    path->setConstantSpeedValue(0, 2.0f);
    EXPECT_FLOAT_EQ(5.0f, path->getDuration());
    EXPECT_NEAR(2.5f, path->getTimeAtDistance(5.0f), 1e-5f);
    path->setPaused(false);
    path->update(1.0f, QuvAnimationPath::ScaleBySpeed);
    EXPECT_NEAR(2.0f, positionAt(*path, 1.0f).x(), 1e-4f);
    path->setConstantSpeedValue(0, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, path->getDuration());
    EXPECT_FLOAT_EQ(0.0f, path->getTimeAtDistance(5.0f));
    EXPECT_FLOAT_EQ(0.0f, path->getTimeAtControlPoint(1));
}

TEST(AnimationPathDistance, SplineLengthTablesHaveTenStepsPerUnitFromFiftyToAThousand)
{
    for (const auto& [chord, steps] : {std::pair{3.0f, 50}, std::pair{57.9f, 570}, std::pair{250.0f, 1000}})
    {
        Path path = linePath({{0.0f, 0.0f}, {1.0f, chord}});
        path->setInterpolationMode(0, 2);
        path->rebuild();
        QuvAnimationPath::Segment* segment = path->getSegment(0, 0, 1, false);
        ASSERT_NE(nullptr, segment);
        segment->buildLengthTable();
        EXPECT_EQ(static_cast<std::size_t>(steps + 1), segment->lengthTable().size()) << chord;
        EXPECT_NEAR(chord, path->getTotalDistance(), chord * 1e-5f);
        EXPECT_NEAR(0.5f, path->getTimeAtDistance(chord / 2.0f), 1e-3f);
    }
}

TEST(AnimationPathDistance, AnInstantJumpCountsInTheTotalButTakesNoTime)
{
    // 0 -> 4 over 2 s, then a jump to 10 at the same time, then 10 -> 14 over 2 s.
    Path path = new QuvAnimationPath;
    path->addControlPoint(positionPoint(0).get(), 0.0f);
    path->addControlPoint(positionPoint(4).get(), 2.0f);
    path->addControlPoint(positionPoint(10).get(), 2.0f);
    path->addControlPoint(positionPoint(14).get(), 4.0f);
    EXPECT_FLOAT_EQ(14.0f, path->getTotalDistance());
    EXPECT_FLOAT_EQ(8.0f, path->getTimedDistance());
    path->setConstantSpeed(0, true);
    path->setConstantSpeedValue(0, 2.0f);
    EXPECT_FLOAT_EQ(4.0f, path->getDuration());
    // 5 timed units along: past the jump, one unit into the last segment.
    EXPECT_NEAR(2.5f, path->getTimeAtDistance(11.0f), 1e-4f);
    // Frame by frame the path jumps on reaching the key and goes on at once.
    path->setPaused(false);
    for (int frame = 0; frame < 10; ++frame)
        path->update(0.25f, QuvAnimationPath::ScaleBySpeed);
    float p[3];
    path->getPosition(p, 0);
    EXPECT_NEAR(11.0f, p[0], 1e-3f);
}

TEST(AnimationPathDistance, AStandingPointDoesNotPauseAConstantSpeedPath)
{
    Path path = linePath({{0.0f, 0.0f}, {1.0f, 4.0f}, {3.0f, 4.0f}, {4.0f, 8.0f}});
    path->setConstantSpeed(0, true);
    path->setConstantSpeedValue(0, 4.0f);
    EXPECT_FLOAT_EQ(2.0f, path->getDuration());
    EXPECT_NEAR(6.0f, xAt(*path, 1.5f), 1e-4f);
}

TEST(AnimationPathDistance, RepeatingTimeAtOneAndAHalfTotals)
{
    Path path = linePath({{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 10.0f}}, 1);
    const float total = path->getTotalDistance();
    EXPECT_NEAR(path->getDuration() + path->getTimeAtDistance(total / 2.0f), path->getTimeAtDistance(1.5f * total),
                1e-4f);
    EXPECT_NEAR(total + path->getDistanceAtTime(0.5f), path->getDistanceAtTime(2.5f), 1e-4f);
}

// ---- Crossings

struct CrossingCase
{
    const char* name;
    int loopMode;
    float eventTime, from, to;
    bool fires;
};

// A path of duration 4 (10 for the last two).
const CrossingCase kCrossings[] = {
    {"ReachingTheTimeFires", 0, 2.0f, 1.9f, 2.0f, true},
    {"LeavingTheTimeDoesNot", 0, 2.0f, 2.0f, 2.1f, false},
    {"ZeroFiresOnLeavingIt", 0, 0.0f, 0.0f, 0.1f, true},
    {"StandingAtTheEndDoesNot", 0, 4.0f, 4.0f, 4.0f, false},
    {"ATimeBeyondTheEndFiresAtTheEnd", 0, 10.0f, 3.9f, 4.0f, true},
    {"RepeatFiresTheEndOfEveryPass", 1, 4.0f, 7.9f, 8.1f, true},
    {"RepeatFiresAMidTimeInALaterPass", 1, 1.0f, 8.9f, 9.1f, true},
    {"RunningBackwardsFires", 1, 1.0f, 1.1f, 0.9f, true},
    {"SwingFiresOnTheWayBack", 2, 1.0f, 6.9f, 7.1f, true},
    {"SwingDoesNotFireElsewhereOnTheWayBack", 2, 1.0f, 5.9f, 6.1f, false},
};

const CrossingCase kLongCrossings[] = {
    {"APlaceInThePassOfTheStepStart", 1, 9.8f, 9.5f, 11.5f, true},
    {"NotThePlaceInTheNextPass", 1, 1.0f, 9.5f, 11.5f, false},
};

class Crossings : public ::testing::TestWithParam<CrossingCase>
{
};

TEST_P(Crossings, FollowTheLoopMode)
{
    const CrossingCase& c = GetParam();
    const bool isLong = std::string(c.name).rfind("APlace", 0) == 0 || std::string(c.name).rfind("NotThe", 0) == 0;
    Path path = linePath({{0.0f, 0.0f}, {isLong ? 10.0f : 4.0f, 1.0f}}, c.loopMode);
    EXPECT_EQ(c.fires, path->crossed(c.eventTime, c.from, c.to));
}

INSTANTIATE_TEST_SUITE_P(Paths, Crossings, ::testing::ValuesIn(kCrossings),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(LongPaths, Crossings, ::testing::ValuesIn(kLongCrossings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationPathEvents, APathOfNoDurationNeverCrosses)
{
    Path path = linePath({{1.0f, 0.0f}, {1.0f, 5.0f}});
    EXPECT_FALSE(path->crossed(0.0f, 0.0f, 1.0f));
}

TEST(AnimationPathEvents, ConditionsArePlacedByKindAndRemovedByName)
{
    Path path = linePath({{0.0f, 0.0f}, {2.0f, 10.0f}, {4.0f, 20.0f}});
    path->addEvent("end", 1, 0.0f);
    path->addEvent("point", 2, -1.0f);
    path->addEvent("end", 3, 1.0f);
    path->addEvent("far", 4, 15.0f);
    path->addEvent("unknown", 9, 1.0f);
    EXPECT_EQ(4, path->getEventCount());
    path->removeEvent("end");
    EXPECT_EQ(2, path->getEventCount());
    path->removeEvent("none");
    EXPECT_EQ(2, path->getEventCount());
    path->clearEvents();
    EXPECT_EQ(0, path->getEventCount());
}

// ---- Degenerate paths give finite values

TEST(AnimationPathDegenerate, KeysThatShareOneTimeGiveTheFirstPointInEveryLoopMode)
{
    for (int mode : {1, 2, 3})
    {
        Path path = linePath({{mode == 3 ? 0.0f : 2.0f, 1.0f}, {mode == 3 ? 0.0f : 2.0f, 5.0f}}, mode);
        for (float t : {0.0f, 0.5f, 3.0f, -2.0f})
        {
            const osg::Vec3f p = positionAt(*path, t);
            EXPECT_FLOAT_EQ(1.0f, p.x()) << "mode " << mode << " time " << t;
        }
        EXPECT_TRUE(std::isfinite(path->getTimeAtDistance(2.0f)));
        EXPECT_TRUE(std::isfinite(path->getDistanceAtTime(2.0f)));
    }
}

TEST(AnimationPathDegenerate, AStandingPathAtConstantSpeedStandsStill)
{
    for (int mode : {0, 1, 2, 3})
    {
        Path path = linePath({{0.0f, 3.0f}, {1.0f, 3.0f}, {2.0f, 3.0f}}, mode);
        path->setConstantSpeed(0, true);
        path->setPaused(false);
        path->update(0.5f, QuvAnimationPath::ScaleBySpeed);
        path->update(0.5f, QuvAnimationPath::ScaleBySpeed);
        float p[3];
        path->getPosition(p, 0);
        EXPECT_FLOAT_EQ(3.0f, p[0]) << "mode " << mode;
        EXPECT_TRUE(std::isfinite(path->getCurveTime()));
        EXPECT_FLOAT_EQ(0.0f, path->getTimeAtDistance(1.0f));
    }
}

} // namespace
