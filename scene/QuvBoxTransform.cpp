#include "scene/QuvBoxTransform.h"

#include "core/FloatToInt.h"
#include "render/quvosg/MonoView.h"
#include "scene/BaseVisitor.h"

#include <osg/Camera>
#include <osg/Node>

#include <cmath>

namespace {

// Differs when any value differs; a NaN always differs.
bool sameState(const QuvBoxTransform::BoxState& a, const QuvBoxTransform::BoxState& b)
{
    return a.pixelSnap == b.pixelSnap && a.scale == b.scale && a.x == b.x && a.y == b.y &&
           a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

template <int N>
bool sameValues(const float (&stored)[N], const float* given)
{
    for (int i = 0; i < N; ++i)
        if (!(stored[i] == given[i]))
            return false;
    return true;
}

// Finds the nearest enabled box, or camera with a viewport, in the direction
// of the traversal.
class GetParentBoxStateVisitor : public quvosg::BaseVisitor
{
public:
    GetParentBoxStateVisitor() : quvosg::BaseVisitor(TRAVERSE_PARENTS)
    {
        result.right = 0.0f;
        result.top = 0.0f;
    }

    // Every node placement asks this, so the walk must stay linear in depth.
    void apply(osg::Node& start) override
    {
        if (found)
            return;
        quvosg::walkUpwards(start, [this](osg::Node& node) {
            osg::Camera* camera = node.asCamera();
            return takeBox(node) || (camera && takeViewport(*camera)) ? quvosg::Walk::Stop
                                                                       : quvosg::Walk::Ascend;
        });
    }

    bool found = false;
    QuvBoxTransform::BoxState result;

private:
    bool takeViewport(osg::Camera& camera)
    {
        const osg::Viewport* viewport = camera.getViewport();
        if (!viewport)
            return false;
        int width = static_cast<int>(viewport->width());
        int height = static_cast<int>(viewport->height());
        quvosg::getMonoViewportSize(&camera, width, height);
        result.pixelSnap = false;
        result.left = static_cast<float>(viewport->x());
        result.bottom = static_cast<float>(viewport->y());
        result.right = static_cast<float>(viewport->x() + width);
        result.top = static_cast<float>(viewport->y() + height);
        found = true;
        return true;
    }

    bool takeBox(osg::Node& node)
    {
        QuvBoxTransform* box = dynamic_cast<QuvBoxTransform*>(&node);
        if (!box || !box->getBoxEnabled())
            return false;
        result = box->getBoxState();
        found = true;
        return true;
    }
};

// Hands a state to the boxes below, stopping at enabled boxes: their own
// layout passes their new state on.
class SetParentBoxStateVisitor : public quvosg::BaseVisitor
{
public:
    explicit SetParentBoxStateVisitor(const QuvBoxTransform::BoxState& state)
        : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _state(state)
    {
    }

    void apply(osg::Node& node) override
    {
        if (QuvBoxTransform* box = dynamic_cast<QuvBoxTransform*>(&node))
        {
            box->setParentBoxState(_state);
            if (box->getBoxEnabled())
                return;
        }
        traverse(node);
    }

private:
    const QuvBoxTransform::BoxState& _state;
};

// Whether any box lies below the start node (the node itself excluded).
class FindBoxBelowVisitor : public quvosg::BaseVisitor
{
public:
    FindBoxBelowVisitor() : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN) {}

    void apply(osg::Node& node) override
    {
        if (found)
            return;
        if (dynamic_cast<QuvBoxTransform*>(&node))
            found = true;
        else
            traverse(node);
    }

    bool found = false;
};

bool hasBoxBelow(osg::Node& node)
{
    FindBoxBelowVisitor visitor;
    node.traverse(visitor);
    return visitor.found;
}

} // namespace

void QuvBoxTransform::BoxState::getRect(float out[4]) const
{
    out[0] = left;
    out[1] = bottom;
    out[2] = right;
    out[3] = top;
    if (pixelSnap)
        for (int i = 0; i < 4; ++i)
            out[i] = quv::roundHalfAway(out[i]);
}

QuvBoxTransform::~QuvBoxTransform() = default;

void QuvBoxTransform::dirtyBox()
{
}

void QuvBoxTransform::setBoxRect(const BoxState& /*state*/)
{
}

void QuvBoxTransform::setBoxPosition(const float* /*xy*/)
{
}

void QuvBoxTransform::propagateResolution(const BoxState& /*state*/)
{
}

void QuvBoxTransform::setBoxTransform(unsigned mode)
{
    const bool enabled = (mode & ENABLED) != 0;
    const bool fixedRect = (mode & FIXED_RECT) != 0;
    const bool rootBox = (mode & ROOT_BOX) != 0;
    const bool pixelSnap = (mode & PIXEL_SNAP) != 0;
    if (enabled == _enabled && fixedRect == _fixedRect && rootBox == _rootBox && pixelSnap == _pixelSnap)
        return;
    const bool enabledChanged = enabled != _enabled;
    _enabled = enabled;
    _fixedRect = fixedRect;
    _rootBox = rootBox;
    _pixelSnap = pixelSnap;
    if (enabledChanged)
        dirtyBox();
    layout(enabledChanged);
}

unsigned QuvBoxTransform::getBoxTransform() const
{
    return (_enabled ? ENABLED : 0u) | (_fixedRect ? FIXED_RECT : 0u) | (_rootBox ? ROOT_BOX : 0u) |
           (_pixelSnap ? PIXEL_SNAP : 0u);
}

void QuvBoxTransform::setPixelSnap(bool snap)
{
    if (snap == _pixelSnap)
        return;
    _pixelSnap = snap;
    layout(false);
}

void QuvBoxTransform::setResolution(float resolution)
{
    if (resolution == _resolution)
        return;
    _resolution = resolution;
    layout(false);
}

void QuvBoxTransform::setBoxPivot(const float pivot[2])
{
    if (sameValues(_pivot, pivot))
        return;
    _pivot[0] = pivot[0];
    _pivot[1] = pivot[1];
    layout(false);
}

void QuvBoxTransform::setBoxAnchor(const float anchor[4])
{
    if (sameValues(_anchor, anchor))
        return;
    for (int i = 0; i < 4; ++i)
        _anchor[i] = anchor[i];
    layout(false);
}

void QuvBoxTransform::setBoxOffset(const float offset[4])
{
    if (sameValues(_offset, offset))
        return;
    for (int i = 0; i < 4; ++i)
        _offset[i] = offset[i];
    layout(false);
}

void QuvBoxTransform::setParentBoxState(const BoxState& state)
{
    if (sameState(state, _parentState))
        return;
    _parentState = state;
    layout(false);
}

void QuvBoxTransform::combineWithParent(BoxState& state) const
{
    if (_rootBox)
    {
        state.pixelSnap = _pixelSnap;
        state.scale = _resolution;
        return;
    }
    state.pixelSnap = _pixelSnap || _parentState.pixelSnap;
    state.scale = _parentState.scale * _resolution;
}

QuvBoxTransform::BoxState QuvBoxTransform::enabledState()
{
    BoxState state;
    combineWithParent(state);
    if (_rootBox || _fixedRect)
    {
        state.x = 0.0f;
        state.y = 0.0f;
        state.left = _offset[0];
        state.bottom = _offset[1];
        state.right = _offset[2];
        state.top = _offset[3];
        return state;
    }
    const BoxState& p = _parentState;
    const float width = p.right - p.left;
    const float height = p.top - p.bottom;
    float left = width * _anchor[0] + _offset[0] + p.left;
    float right = width * _anchor[2] + _offset[2] + p.left;
    if (left > right)
        right = left;
    float bottom = height * _anchor[1] + _offset[1] + p.bottom;
    float top = height * _anchor[3] + _offset[3] + p.bottom;
    if (bottom > top)
        top = bottom;
    float xy[2] = {(right - left) * _pivot[0] + left, (top - bottom) * _pivot[1] + bottom};
    snapToPixels(&state.pixelSnap, xy);
    state.x = xy[0];
    state.y = xy[1];
    state.left = left - xy[0];
    state.bottom = bottom - xy[1];
    state.right = right - xy[0];
    state.top = top - xy[1];
    // The owner is placed whether or not the state changes.
    setBoxPosition(xy);
    return state;
}

void QuvBoxTransform::layout(bool force)
{
    if (_enabled)
    {
        BoxState state = enabledState();
        if (!force && sameState(state, _state))
            return;
        _state = state;
        setBoxRect(_state);
        return;
    }
    if (!_followResolution)
        return;
    BoxState state = _state;
    combineWithParent(state);
    if (state.pixelSnap == _state.pixelSnap && state.scale == _state.scale)
        return;
    _state.pixelSnap = state.pixelSnap;
    _state.scale = state.scale;
    propagateResolution(_state);
}

bool QuvBoxTransform::getParentBoxState(osg::Node* node, BoxState& state)
{
    GetParentBoxStateVisitor visitor;
    if (node)
        node->ascend(visitor);
    state = visitor.result;
    return visitor.found;
}

void QuvBoxTransform::pushBoxStateDown(osg::Node* node)
{
    // Every node placement pushes down; without a box below there is nobody
    // to hand a state to, and looking up through a deep hierarchy for one
    // would make building it quadratic.
    if (!node || !hasBoxBelow(*node))
        return;
    GetParentBoxStateVisitor visitor;
    node->accept(visitor);
    if (visitor.found)
        boxStateChanged(node, visitor.result);
}

void QuvBoxTransform::boxStateChanged(osg::Node* node, const BoxState& state)
{
    if (!node)
        return;
    SetParentBoxStateVisitor visitor(state);
    node->traverse(visitor);
}

void snapToPixels(const bool* snap, float xy[2])
{
    if (!snap || !*snap)
        return;
    xy[0] = quv::roundHalfAway(xy[0]);
    xy[1] = quv::roundHalfAway(xy[1]);
}

void alignmentToAnchor(float out[2], unsigned alignment)
{
    static const float pivots[15][2] = {
        {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f},   // left top, centre, bottom
        {0.5f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.0f},   // centre top, centre, bottom
        {1.0f, 1.0f}, {1.0f, 0.5f}, {1.0f, 0.0f},   // right top, centre, bottom
        {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f},   // base lines
        {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};  // bottom base lines
    const float* pivot = alignment < 15 ? pivots[alignment] : pivots[2];
    out[0] = pivot[0];
    out[1] = pivot[1];
}
