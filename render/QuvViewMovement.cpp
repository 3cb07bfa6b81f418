// The collision step of QuvView: the view walks like a person through the
// world of its left scene. Every test is a line segment over the world with
// intersection mask 2, keeping only the nearest hit.

#include "render/QuvView.h"

#include "core/EventIds.h"
#include "core/QuvGlobalState.h"
#include "core/QuvNotifyHandler.h"
#include "core/QuvOptions.h"
#include "events/QuvEventManager.h"
#include "render/QuvScene.h"
#include "scene/NodeQueries.h"
#include "scene/QuvIntersectInfo.h"

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <algorithm>
#include <vector>

namespace {

constexpr float kAxisProbeDrop = 100.0f;
constexpr float kFallingTolerance = 0.0001f;
constexpr float kCeilingProbeStart = 0.001f;
constexpr unsigned kIntersectionMask = 2u;

float optionFloat(const char* name, float fallback)
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->getFloat(name, fallback) : fallback;
}

} // namespace

// The algorithm's steps over one view; a nested class, so it reaches the
// view's state without widening the view's interface.
class QuvView::CollisionStep
{
    // The step's own types, here rather than in the file's anonymous
    // namespace: a field's type must not be local to one translation unit
    // when the class is not.

    // One line-segment intersector and visitor over a world, reused between tests.
    class Probe
    {
    public:
        explicit Probe(osg::Node* world)
            : _world(world), _intersector(new osgUtil::LineSegmentIntersector(osg::Vec3d(), osg::Vec3d()))
        {
            _intersector->setIntersectionLimit(osgUtil::Intersector::LIMIT_NEAREST);
            _visitor.setIntersector(_intersector.get());
            _visitor.setTraversalMask(kIntersectionMask);
        }

        // True when the segment hits something; the hit is then available.
        bool test(const osg::Vec3f& start, const osg::Vec3f& end)
        {
            _visitor.reset();
            _intersector->reset();
            _intersector->setStart(start);
            _intersector->setEnd(end);
            _world->accept(_visitor);
            return _intersector->containsIntersections();
        }

        // The world point of the nearest hit of the last test that hit.
        osg::Vec3f point() const { return hit().getWorldIntersectPoint(); }

        // The contact record of the nearest hit (engine frame; valid left false).
        QuvIntersectInfo record() const
        {
            const auto& h = hit();
            QuvIntersectInfo info;
            info.nodeId = findNodeIdInPath(h.nodePath, 1);
            info.setPlace(h);
            return info;
        }

        osg::Node* world() const { return _world; }

    private:
        // Only called after a test that hit, so the set is not empty.
        const osgUtil::LineSegmentIntersector::Intersection& hit() const
        {
            return *_intersector->getIntersections().begin();
        }

        osg::Node* _world;
        osg::ref_ptr<osgUtil::LineSegmentIntersector> _intersector;
        osgUtil::IntersectionVisitor _visitor;
    };

    // The contacts of one step, kept only while someone listens for them.
    struct Contacts
    {
        bool wanted = false;
        std::vector<QuvIntersectInfo> records;

        void add(const Probe& probe)
        {
            if (wanted)
                records.push_back(probe.record());
        }
    };

public:
    CollisionStep(QuvView& view, osg::Node* world, const osg::Vec3f& start)
        : _view(view), _probe(world), _start(start)
    {
        _contacts.wanted = QuvEventManager::get().eventRegistered(COLLISION_EVENT);
    }

    // Axis probes, then the diagonal probe: walls stop an axis (and its
    // velocity), steps above the step size stop it without touching the
    // velocity, and a hit on the straight way refuses the whole move.
    void walk(const osg::Vec3f& end, osg::Vec3f& result)
    {
        bool collided = false;
        for (int i = 0; i < 3; ++i)
        {
            if (end[i] == _start[i])
                continue;
            osg::Vec3f reach = _start;
            reach[i] = end[i] + (end[i] > _start[i] ? _view._collisionBuffer : -_view._collisionBuffer);
            if (_probe.test(_start, reach))
            {
                result[i] = _start[i];
                _view._velocity[i] = 0.0f;
                collided = true;
                _contacts.add(_probe);
            }
            else if (_probe.test(reach, reach - osg::Vec3f(0.0f, kAxisProbeDrop, 0.0f)) &&
                     _probe.point().y() + _view._eyeHeight - _start.y() > _view._stepSize)
            {
                result[i] = _start[i];
                _contacts.add(_probe);
            }
        }
        if (collided || !_probe.test(_start, end))
            return;
        result = _start;
        if (_contacts.wanted)
        {
            _contacts.records.clear();
            _contacts.add(_probe);
        }
    }

    // Gravity: falls while the floor is below the feet or the view rises,
    // else stands at the eye height (rising by at most the step increment,
    // ducking under a ceiling) and lands.
    void standOnFloor(float dt, osg::Vec3f& result)
    {
        const float maxFloorHeight = optionFloat("quv.max_floor_height", 10000.0f);
        if (!_probe.test(result, result - osg::Vec3f(0.0f, maxFloorHeight, 0.0f)))
            return;
        const osg::Vec3f floor = _probe.point();
        osg::Vec3f absolute = _view.getAbsoluteVelocity();
        const float above = floor.y() + _view._eyeHeight - _start.y();
        if (above < -kFallingTolerance || absolute.y() + _view._fallSpeed > 0.0f)
        {
            _view._fallSpeed -= _view._gravity * dt;
            _view._airborne = true;
            return;
        }
        result.y() = floor.y() + climb(floor, above);
        if (_view._airborne)
        {
            _contacts.add(_probe);
            _view._fallSpeed = 0.0f;
            absolute.y() = 0.0f;
            _view.setAbsoluteVelocity(absolute);
        }
        _view._airborne = false;
    }

    std::vector<QuvIntersectInfo>& records() { return _contacts.records; }

private:
    // How high above the floor point the eye may stand this step.
    float climb(const osg::Vec3f& floor, float above) const
    {
        float height = _view._eyeHeight;
        const float stepInc = optionFloat("quv.stepInc", 0.03f);
        if (above <= _view._stepSize && stepInc > 0.0f)
            height = std::min(_start.y() - floor.y() + stepInc, _view._eyeHeight);
        // A fresh probe, so the floor hit stays readable for the landing record.
        Probe ceiling(_probe.world());
        const osg::Vec3f from(floor.x(), floor.y() + kCeilingProbeStart, floor.z());
        if (ceiling.test(from, osg::Vec3f(floor.x(), floor.y() + height, floor.z())))
            height = std::max(ceiling.point().y() - floor.y(), 0.0f);
        return height;
    }

    QuvView& _view;
    Probe _probe;
    osg::Vec3f _start;
    Contacts _contacts;
};

void QuvView::UpdateMovementCollision(double dt, bool applyGravity, const osg::Vec3f* target)
{
    if (!_leftScene.valid())
        return;
    osg::ref_ptr<QuvView> hold = this;
    osg::ref_ptr<osg::Group> world = _leftScene->GetWorldRoot();
    const osg::Vec3f start = _position;
    osg::Vec3f end;
    if (target)
    {
        end = *target;
    }
    else
    {
        end = (osg::Matrixd::translate(_velocity * float(dt)) * frameMatrix()).getTrans();
        if (applyGravity)
            end.y() += _fallSpeed * float(dt);
    }

    osg::Vec3f result = end;
    std::vector<QuvIntersectInfo> records;
    {
        // The traversal may warn about odd geometry; only this thread is quieted.
        QuvNotifyHandler::QuietScope quiet;
        CollisionStep step(*this, world.get(), start);
        if (end != start)
            step.walk(end, result);
        if (applyGravity)
            step.standOnFloor(float(dt), result);
        records.swap(step.records());
    }
    _position = result;

    for (QuvIntersectInfo& record : records)
    {
        quv::Event event(COLLISION_EVENT);
        event.setValue("collision", &record);
        QuvEventManager::get().sendEvent(event);
    }
}
