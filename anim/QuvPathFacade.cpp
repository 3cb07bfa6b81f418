// The facade members of animation paths and control points, and the frame
// step that advances every path.

#include "core/Quv.h"

#include "anim/paths/QuvAnimationPath.h"
#include "core/FiniteArguments.h"
#include "core/QuvCurrentContextScope.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"

#include <osg/Matrixf>

#include <algorithm>
#include <vector>

namespace {

bool validChannel(int channel) { return channel >= 0 && channel < QuvAnimationPath::channelCount; }

// f(path) for the path of the id; the fallback for an id that names no path.
// The path is held while f runs: a link or event reached from f may remove it.
template <class R, class F>
R withPath(int id, R fallback, F&& f)
{
    osg::ref_ptr<QuvAnimationPath> path = engineContext().paths.get(id);
    return path ? f(*path) : fallback;
}

template <class F>
void withPath(int id, F&& f)
{
    if (osg::ref_ptr<QuvAnimationPath> path = engineContext().paths.get(id))
        f(*path);
}

// As withPath, for members that also name a channel: a channel outside 0 to 2
// is treated as a bad id rather than read past the channel records.
template <class R, class F>
R withPathChannel(int id, int channel, R fallback, F&& f)
{
    return validChannel(channel) ? withPath(id, fallback, f) : fallback;
}

template <class F>
void withPoint(int id, int channel, F&& f)
{
    if (!validChannel(channel))
        return;
    if (osg::ref_ptr<QuvControlPoint> point = engineContext().controlPoints.get(id))
        f(*point);
}

// -1 toggles; otherwise on when non-zero.
bool toggled(int mode, bool current) { return mode == -1 ? !current : mode != 0; }

} // namespace

// ---- Creation and removal

int Quv::AddAnimationPath()
{
    osg::ref_ptr<QuvAnimationPath> path = new QuvAnimationPath;
    ResourceContext_AddResource(path.get());
    return engineContext().paths.addObject(path.get());
}

int Quv::AddControlPoint()
{
    osg::ref_ptr<QuvControlPoint> point = new QuvControlPoint;
    ResourceContext_AddResource(point.get());
    return engineContext().controlPoints.addObject(point.get());
}

bool Quv::ControlPoint_Remove(int id)
{
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvControlPoint> point = c.controlPoints.get(id);
    if (!point)
        return false;
    Linkable_Unlink(point.get());
    return quvRemoveFromTable(*this, c.controlPoints, id);
}

bool Quv::Path_Remove(int id, bool removePoints)
{
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvAnimationPath> path = c.paths.get(id);
    if (!path)
        return false;
    if (removePoints)
    {
        std::vector<osg::ref_ptr<QuvControlPoint>> points;
        for (int i = 0; i < path->getControlPointCount(); ++i)
            points.push_back(path->getControlPoint(i));
        for (const auto& point : points)
            ControlPoint_Remove(point->GetID());
    }
    Linkable_Unlink(path.get());
    return quvRemoveFromTable(*this, c.paths, id);
}

// ---- Points of a path

void Quv::Path_AddControlPoint(int path, int point, float time)
{
    osg::ref_ptr<QuvControlPoint> p = engineContext().controlPoints.get(point);
    if (!p)
        return;
    withPath(path, [&](QuvAnimationPath& a) { a.addControlPoint(p.get(), time); });
}

int Quv::Path_GetControlPointCount(int path)
{
    return withPath(path, 0, [](QuvAnimationPath& a) { return a.getControlPointCount(); });
}

int Quv::Path_GetControlPoint(int path, int index)
{
    return withPath(path, -1, [&](QuvAnimationPath& a) {
        QuvControlPoint* point = a.getControlPoint(index);
        return point && engineContext().controlPoints.get(point->GetID()) == point ? point->GetID() : -1;
    });
}

float Quv::Path_GetControlPointTime(int path, int index)
{
    return withPath(path, 0.0f, [&](QuvAnimationPath& a) { return a.getControlPointTime(index); });
}

void Quv::Path_RemoveControlPoint(int path, int index, bool remove)
{
    withPath(path, [&](QuvAnimationPath& a) {
        if (remove)
            if (QuvControlPoint* point = a.getControlPoint(index))
                ControlPoint_Remove(point->GetID());
        a.removeControlPoint(index);
    });
}

void Quv::Path_ClearControlPoints(int path, bool remove)
{
    withPath(path, [&](QuvAnimationPath& a) {
        if (remove)
        {
            std::vector<osg::ref_ptr<QuvControlPoint>> points;
            for (int i = 0; i < a.getControlPointCount(); ++i)
                points.push_back(a.getControlPoint(i));
            for (const auto& point : points)
                ControlPoint_Remove(point->GetID());
        }
        a.clearControlPoints();
    });
}

// ---- Settings

void Quv::Path_SetLoopMode(int path, int mode)
{
    withPath(path, [&](QuvAnimationPath& a) { a.setLoopMode(mode); });
}

int Quv::Path_GetLoopMode(int path) { return withPath(path, 0, [](QuvAnimationPath& a) { return a.getLoopMode(); }); }

void Quv::Path_SetAutoRotate(int path, int mode)
{
    withPath(path, [&](QuvAnimationPath& a) { a.setAutoRotate(toggled(mode, a.getAutoRotate())); });
}

int Quv::Path_GetAutoRotate(int path)
{
    return withPath(path, 0, [](QuvAnimationPath& a) { return a.getAutoRotate() ? 1 : 0; });
}

void Quv::Path_SetInterpolationMode(int path, int channel, int mode)
{
    withPathChannel(path, channel, 0, [&](QuvAnimationPath& a) {
        a.setInterpolationMode(channel, mode);
        return 0;
    });
}

int Quv::Path_GetInterpolationMode(int path, int channel)
{
    return withPathChannel(path, channel, 0, [&](QuvAnimationPath& a) { return a.getInterpolationMode(channel); });
}

void Quv::Path_SetSpeed(int path, float speed)
{
    if (!quv::acceptFinite("Path_SetSpeed", {speed}))
        return;
    withPath(path, [&](QuvAnimationPath& a) { a.setSpeed(speed); });
}

float Quv::Path_GetSpeed(int path) { return withPath(path, 0.0f, [](QuvAnimationPath& a) { return a.getSpeed(); }); }

void Quv::Path_SetPaused(int path, int mode)
{
    withPath(path, [&](QuvAnimationPath& a) { a.setPaused(toggled(mode, a.getPaused())); });
}

int Quv::Path_GetPaused(int path)
{
    return withPath(path, 0, [](QuvAnimationPath& a) { return a.getPaused() ? 1 : 0; });
}

void Quv::Path_ComputeTangents(int path, int channel)
{
    withPathChannel(path, channel, 0, [&](QuvAnimationPath& a) {
        a.computeTangents(channel);
        return 0;
    });
}

void Quv::Path_SetConstantSpeed(int path, int channel, int mode, float speed)
{
    if (!quv::acceptFinite("Path_SetConstantSpeed", {speed}))
        return;
    withPathChannel(path, channel, 0, [&](QuvAnimationPath& a) {
        a.setConstantSpeed(channel, toggled(mode, a.getConstantSpeed(channel)));
        a.setConstantSpeedValue(channel, speed);
        return 0;
    });
}

float Quv::Path_GetConstantSpeed(int path, int channel)
{
    return withPathChannel(path, channel, 0.0f,
                           [&](QuvAnimationPath& a) { return a.getConstantSpeedValue(channel); });
}

int Quv::Path_GetConstantSpeedMode(int path, int channel)
{
    return withPathChannel(path, channel, 0, [&](QuvAnimationPath& a) { return a.getConstantSpeed(channel) ? 1 : 0; });
}

// ---- Time

void Quv::Path_Reset(int path)
{
    withPath(path, [](QuvAnimationPath& a) { a.reset(); });
}

float Quv::Path_GetDuration(int path)
{
    return withPath(path, 0.0f, [](QuvAnimationPath& a) { return a.getDuration(); });
}

float Quv::Path_GetTime(int path) { return withPath(path, 0.0f, [](QuvAnimationPath& a) { return a.getTime(); }); }

void Quv::Path_SetTime(int path, float time)
{
    if (!quv::acceptFinite("Path_SetTime", {time}))
        return;
    withPath(path, [&](QuvAnimationPath& a) { a.setTime(time); });
}

void Quv::Path_GetMatrixAtTime(int path, float time, float* matrix)
{
    const osg::Matrixf identity;
    std::copy(identity.ptr(), identity.ptr() + 16, matrix);
    if (!quv::acceptFinite("Path_GetMatrixAtTime", {time}))
        return;
    withPath(path, [&](QuvAnimationPath& a) { a.getMatrixAtTime(time, matrix); });
}

// ---- Distances

float Quv::Path_GetDistance(int path)
{
    return withPath(path, 0.0f, [](QuvAnimationPath& a) { return a.getTotalDistance(); });
}

float Quv::Path_GetDistanceAtTime(int path, float time)
{
    if (!quv::acceptFinite("Path_GetDistanceAtTime", {time}))
        return 0.0f;
    return withPath(path, 0.0f, [&](QuvAnimationPath& a) { return a.getDistanceAtTime(time); });
}

float Quv::Path_GetDistanceAtControlPoint(int path, int index)
{
    return withPath(path, 0.0f, [&](QuvAnimationPath& a) { return a.getDistanceAtControlPoint(index); });
}

float Quv::Path_GetTimeAtDistance(int path, float distance)
{
    if (!quv::acceptFinite("Path_GetTimeAtDistance", {distance}))
        return 0.0f;
    return withPath(path, 0.0f, [&](QuvAnimationPath& a) { return a.getTimeAtDistance(distance); });
}

float Quv::Path_GetTimeAtControlPoint(int path, int index)
{
    return withPath(path, 0.0f, [&](QuvAnimationPath& a) { return a.getTimeAtControlPoint(index); });
}

// ---- Events

void Quv::Path_AddEvent(int path, const char* name, int kind, float value)
{
    // A time or a distance places the event by walking the path; the value
    // of the other kinds is an index or nothing.
    if ((kind == 3 || kind == 4) && !quv::acceptFinite("Path_AddEvent", {value}))
        return;
    withPath(path, [&](QuvAnimationPath& a) { a.addEvent(name ? name : "", kind, value); });
}

void Quv::Path_RemoveEvent(int path, const char* name)
{
    withPath(path, [&](QuvAnimationPath& a) { a.removeEvent(name ? name : ""); });
}

void Quv::Path_ClearEvents(int path)
{
    withPath(path, [](QuvAnimationPath& a) { a.clearEvents(); });
}

// ---- Control points

void Quv::ControlPoint_SetData(int point, int channel, float x, float y, float z, float w)
{
    withPoint(point, channel, [&](QuvControlPoint& p) { p.setData(channel, osg::Vec4f(x, y, z, w)); });
}

void Quv::ControlPoint_SetDataIn(int point, int channel, float x, float y, float z, float w)
{
    withPoint(point, channel, [&](QuvControlPoint& p) { p.setDataIn(channel, osg::Vec4f(x, y, z, w)); });
}

void Quv::ControlPoint_SetDataOut(int point, int channel, float x, float y, float z, float w)
{
    withPoint(point, channel, [&](QuvControlPoint& p) { p.setDataOut(channel, osg::Vec4f(x, y, z, w)); });
}

void Quv::ControlPoint_SetInterpolationMode(int point, int channel, int mode)
{
    withPoint(point, channel, [&](QuvControlPoint& p) { p.setInterpolationMode(channel, mode); });
}

// ---- The frame step

void quvUpdateAnimationPaths(double elapsed)
{
    // Every context's paths step with that context current, so that event
    // handlers and links resolve their ids there. Each path and its context
    // are held while stepping: a PATH_EVENT handler may remove either.
    QuvEngineState::get().contexts.forEach([elapsed](int, QuvContext* c) {
        osg::ref_ptr<QuvContext> held = c;
        QuvCurrentContextScope scope(*c);
        c->paths.forEach([elapsed](int, QuvAnimationPath* path) {
            osg::ref_ptr<QuvAnimationPath> stepping = path;
            stepping->updateFrame(static_cast<float>(elapsed));
        });
    });
}
