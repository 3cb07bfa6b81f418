// QuvNode members that limit where a node is drawn: once per frame or window,
// only in listed windows, only in listed render-to-texture nodes. Each
// callback is held by the node and nested into its transform's cull
// callbacks; setting a mode again replaces it with a new one and an empty list.

#include "scene/QuvNode.h"

#include "scene/QuvNodePrivate.h"

namespace {

// Takes the held callback off the transform and lets it go.
template <class Callback>
void dropCullCallback(osg::Node& transform, osg::ref_ptr<Callback>& held)
{
    if (!held)
        return;
    transform.removeCullCallback(held.get());
    held = nullptr;
}

// Holds the new callback and nests it after those on the transform.
template <class Callback>
void holdCullCallback(osg::Node& transform, osg::ref_ptr<Callback>& held, Callback* callback)
{
    held = callback;
    transform.addCullCallback(callback);
}

} // namespace

void QuvNode::SetRenderLimitMode(int bits)
{
    dropCullCallback(*_transform, _private->limitCullCallback);
    if (bits <= 0)
        return;
    auto* callback = new QuvLimitCullCallback;
    callback->limitBits = bits;
    holdCullCallback(*_transform, _private->limitCullCallback, callback);
}

void QuvNode::SetRenderToWindowMode(int mode, bool renderNodeException)
{
    dropCullCallback(*_transform, _private->windowCullCallback);
    if (mode != QuvWindowCullCallback::ALL_BUT_LISTED && mode != QuvWindowCullCallback::ONLY_LISTED)
        return;
    auto* callback = new QuvWindowCullCallback;
    callback->mode = mode;
    callback->renderNodeException = renderNodeException;
    holdCullCallback(*_transform, _private->windowCullCallback, callback);
}

void QuvNode::AddRenderToWindow(int windowId)
{
    if (_private->windowCullCallback)
        _private->windowCullCallback->ids.insert(windowId);
}

void QuvNode::SetRenderToRenderNodeMode(int mode, bool renderNodeOnly)
{
    dropCullCallback(*_transform, _private->renderNodeCullCallback);
    if (mode != QuvRenderNodeCullCallback::ALL_BUT_LISTED && mode != QuvRenderNodeCullCallback::ONLY_LISTED &&
        !renderNodeOnly)
        return;
    auto* callback = new QuvRenderNodeCullCallback;
    callback->mode = mode;
    callback->renderNodeOnly = renderNodeOnly;
    holdCullCallback(*_transform, _private->renderNodeCullCallback, callback);
}

void QuvNode::AddRenderToRenderNode(int renderNodeId)
{
    if (_private->renderNodeCullCallback)
        _private->renderNodeCullCallback->ids.insert(renderNodeId);
}

void QuvNode::notifyWindowRemove(int windowId)
{
    QuvWindowCullCallback::forget(windowId);
}

void QuvNode::notifyRenderNodeRemove(int renderNodeId)
{
    QuvRenderNodeCullCallback::forget(renderNodeId);
}
