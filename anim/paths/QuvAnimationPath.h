#pragma once
// QuvAnimationPath: a time line of control points. Each channel (0 position,
// 1 rotation, 2 scale) is interpolated between the points that define it, by
// the mode of the segment's first point or else the channel's (1 linear,
// 2 and 3 cubic spline, 4 hold, 5 jump). The loop mode maps the path's curve
// time onto the keys: 0 once, 1 repeat, 2 swing, 3 closed loop (the last
// point runs back to the first, one cycle lasts the last point's time).
//
// The engine steps every path once per frame (updateFrame). A path is a link
// source (object type 6, linkable type 4): links read its current values. The
// position channel can run at constant speed, and distances along it are
// answered (QuvAnimationPathDistance.cpp); named event conditions fire
// PATH_EVENTs while the path moves (QuvPathEvents.cpp).
//
// Curve times are measured from the first point's time. Values and segment
// evaluation are single precision; arc lengths and distances are doubles.
// Main thread only.

#include "anim/paths/QuvControlPoint.h"
#include "core/Referenced.h"

#include <osg/Vec4d>
#include <osg/Vec4f>
#include <osg/ref_ptr>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QuvAnimationPath : public quv::Linkable, public QuvControlPoint::Observer
{
public:
    // One cubic segment in power form, with its arc-length table.
    class Segment
    {
    public:
        Segment(const osg::Vec4d& p0, const osg::Vec4d& p1, const osg::Vec4d& p2, const osg::Vec4d& p3);
        // Exactly P0 at 0 and P3 at 1.
        osg::Vec4f evaluate(float u) const;
        // The curve's derivative at u, normalised when it is not zero.
        osg::Vec4f tangent(float u) const;
        // Fills the arc-length table once: 10 steps per whole unit of chord, 50 to 1000.
        void buildLengthTable();
        // The length from parameter 0 to u (table built on demand).
        double lengthAtParameter(double u);
        // The parameter at which the length reaches that fraction of the total; 0 for a segment of length 0.
        double parameterAtLengthFraction(double fraction);
        // The whole length.
        double totalLength();
        // The table: entry i is the length up to parameter i / n.
        const std::vector<double>& lengthTable() const { return _lengths; }

    private:
        osg::Vec4d _p[4];
        osg::Vec4f _a, _b, _c;
        std::vector<double> _lengths;
    };

    // The forward and reverse segments that start at one point of one channel.
    class PointCache : public quv::Referenced
    {
    public:
        std::unique_ptr<Segment> forward;
        std::unique_ptr<Segment> reverse;
    };

    struct Channel
    {
        int number = 0;
        // Key time -> point index; equal times keep the order of insertion.
        std::multimap<float, int> keys;
        // Indexed by point index; empty until first needed.
        std::vector<osg::ref_ptr<PointCache>> caches;
        bool constantSpeedOn = false;
        float constantSpeed = 1.0f;
        int mode = 1;
        osg::Vec4f current;
        osg::Vec4f defaults;
    };

    // A place on a channel: the two points of a segment, the fraction between
    // them, and whether the segment is run from the later point back.
    struct Place
    {
        int first = -1;
        int second = -1;
        float fraction = 0.0f;
        bool reverse = false;
    };

    // A named condition that queues a PATH_EVENT when a step crosses its time.
    class EventCondition : public quv::Referenced
    {
    public:
        explicit EventCondition(const std::string& name) : _name(name) {}
        const std::string& getName() const { return _name; }
        // Remembers where the step starts.
        virtual void begin(QuvAnimationPath& path) = 0;
        // Queues the event when the step crossed the condition's time.
        virtual void check(QuvAnimationPath& path) = 0;
        // Places the condition's time again after the path changed.
        virtual void recompute(QuvAnimationPath& path) = 0;

    private:
        std::string _name;
    };

    // Options of update.
    enum UpdateOption
    {
        Force = 1,        // also while paused or inactive
        ScaleBySpeed = 2, // dt is multiplied by the speed
        RunEvents = 4     // event conditions begin, check and send
    };

    static constexpr int channelCount = QuvControlPoint::channelCount;

    QuvAnimationPath();
    ~QuvAnimationPath() override;
    QuvAnimationPath(const QuvAnimationPath&) = delete;
    QuvAnimationPath& operator=(const QuvAnimationPath&) = delete;

    int GetObjectType() const override { return 6; }
    int getLinkableType() const override { return 4; }
    // The channel mask, with the rotation bit while auto-rotate turns a position.
    int getSourceType() const override;
    bool getPosition(float* xyz, int mode) override;
    bool getOrientation(float* xyzw, int mode) override;
    bool getScale(float* xyz, int mode) override;

    // ---- Points

    // Inserts the point after those at the same time; times not above 0 become 0.
    void addControlPoint(QuvControlPoint* point, float time);
    // Nothing for a bad index (negative counts from the end).
    void removeControlPoint(int index);
    // Lets every point go and returns the values to the defaults.
    void clearControlPoints();
    int getControlPointCount() const { return static_cast<int>(_points.size()); }
    // Null for a bad index.
    QuvControlPoint* getControlPoint(int index) const;
    // 0 for a bad index.
    float getControlPointTime(int index) const;
    // The index with the count added when negative; -1 when it names no point.
    int checkIndex(int index) const;

    // ---- Settings

    void setLoopMode(int mode);
    int getLoopMode() const { return _loopMode; }
    void setAutoRotate(bool on) { _autoRotate = on; }
    bool getAutoRotate() const { return _autoRotate; }
    void setInterpolationMode(int channel, int mode);
    int getInterpolationMode(int channel) const { return _channels[channel].mode; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setPaused(bool paused) { _paused = paused; }
    bool getPaused() const { return _paused; }
    void setConstantSpeed(int channel, bool on);
    void setConstantSpeedValue(int channel, float speed);
    bool getConstantSpeed(int channel) const { return _channels[channel].constantSpeedOn; }
    float getConstantSpeedValue(int channel) const { return _channels[channel].constantSpeed; }
    // The channel's record (channel 0, 1 or 2).
    const Channel& channel(int channel) const { return _channels[channel]; }
    // The channels that have values.
    int getChannelMask() const { return _channelMask; }

    // ---- Time

    // Time and curve time back to 0, values to the first points'.
    void reset();
    // Moves to the time, also while paused, without events.
    void setTime(float time);
    float getTime() const { return _time; }
    float getCurveTime() const { return _curveTime; }
    // One frame: dt scaled by the speed, with events.
    void updateFrame(float dt);
    // One step by dt (UpdateOption bits).
    void update(float dt, int options);
    // 0 for fewer than two points; at constant speed the timed distance over the speed.
    float getDuration();
    // The matrix at the time (scale, then rotation, then translation); the
    // path's own state does not change. Out stays as given without values.
    void getMatrixAtTime(float time, float* out);
    // Sets in-data and out-data of every key of the channel for a smooth curve;
    // warns and does nothing with fewer than three keys.
    void computeTangents(int channel);

    // ---- Evaluation

    // Rebuilds the keys when points changed.
    void rebuild();
    // The segment and fraction at a curve time; false when the channel has no keys.
    bool findSegment(int channel, float curveTime, bool backward, Place& place);
    // The channel's value at a place.
    osg::Vec4f evaluateChannel(int channel, const Place& place);
    // Every channel at a curve time into values; returns the mask of channels found.
    int evaluate(float curveTime, osg::Vec4f* values);
    // The orientation facing along the position channel; false when it has no direction there.
    bool tangentOrientation(float curveTime, osg::Vec4f& orientation);
    // The segment of a channel from first to second (reverse: run from first,
    // the later point, back), built on first use. Null when first and second
    // are the same point: such a stretch holds the point's value.
    Segment* getSegment(int channel, int first, int second, bool reverse);

    // ---- Distances along the position channel (QuvAnimationPathDistance.cpp)

    float segmentLength(int channel, int first, int second);
    float segmentDuration(int first, int second, bool reverse) const;
    int nextDefiningPoint(int channel, int index) const;
    int previousDefiningPoint(int channel, int index) const;
    bool stepForward(int channel, Place& place) const;
    bool stepBackward(int channel, Place& place) const;
    // The signed curve-time change that covers the signed distance.
    float advanceByDistance(int channel, float start, float distance);
    // The distance covered over a signed curve-time interval.
    double distanceOverTime(int channel, float start, float time, bool skipInstant);
    // The distance covered over a signed time at a constant speed.
    double distanceOverTimeAtSpeed(int channel, float start, float time, float speed);
    float getTotalDistance();
    // The part of the total distance that takes time.
    float getTimedDistance();
    float getDistanceAtControlPoint(int index);
    float getDistanceAtTime(float time);
    float getTimeAtDistance(float distance);
    float getTimeAtControlPoint(int index);

    // ---- Events (QuvPathEvents.cpp)

    // Kinds 1 completion, 2 control point, 3 time, 4 distance; other kinds do nothing.
    void addEvent(const std::string& name, int kind, float value);
    // Removes every condition of that name.
    void removeEvent(const std::string& name);
    void clearEvents();
    int getEventCount() const { return static_cast<int>(_events.size()); }
    // True when a step from b to c crossed the time a, under the loop mode.
    bool crossed(float a, float b, float c);
    void queueEvent(const std::string& name, float time);

    // ---- Observer of the points

    void pointChanged(QuvControlPoint* point, int channel) override;
    void pointStructureChanged(QuvControlPoint* point) override;

private:
    void rebuildChannel(Channel& c);
    void resetValues();
    void invalidate();
    void markPointsDirty();
    // The mode of the segment that starts at the point.
    int segmentMode(int channel, int first) const;
    // True for the two cubic spline modes.
    static bool isSpline(int mode) { return mode == 2 || mode == 3; }
    // A segment's length and the length up to a fraction of it: along the
    // spline curve (segment set) or along the straight line.
    struct Measure
    {
        Segment* segment = nullptr;
        double total = 0.0;
        double done = 0.0;
    };
    Measure measure(int channel, const Place& place, double fraction);
    bool occursOnce(const QuvControlPoint* point) const;
    void computeDistances();
    void recomputeEvents();
    void beginEvents();
    void checkEvents();
    void sendPendingEvents();

    std::vector<osg::ref_ptr<QuvControlPoint>> _points;
    std::vector<float> _times;
    Channel _channels[channelCount];
    int _loopMode = 0;
    bool _autoRotate = false;
    float _speed = 1.0f;
    float _time = 0.0f;
    float _curveTime = 0.0f;
    bool _paused = true;
    int _channelMask = 0;
    double _totalDistance = -1.0;
    double _timedDistance = -1.0;
    bool _pointsDirty = true;
    bool _eventsDirty = false;
    std::vector<osg::ref_ptr<EventCondition>> _events;
    std::vector<std::pair<float, std::string>> _pendingEvents;
};

// Steps every path of every context by the elapsed seconds, contexts in
// their order and paths in ascending id (anim/QuvPathFacade.cpp).
void quvUpdateAnimationPaths(double elapsed);
