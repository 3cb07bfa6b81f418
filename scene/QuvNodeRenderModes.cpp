// QuvNode members that limit where a node is drawn: once per frame or window,
// only in listed windows, only in listed render-to-texture nodes.
// Stand-in: the cull callbacks are not built yet; setters do nothing.

#include "scene/QuvNode.h"

void QuvNode::SetRenderLimitMode(int) {}
void QuvNode::SetRenderToWindowMode(int, bool) {}
void QuvNode::AddRenderToWindow(int) {}
void QuvNode::SetRenderToRenderNodeMode(int, bool) {}
void QuvNode::AddRenderToRenderNode(int) {}
void QuvNode::notifyWindowRemove(int) {}
void QuvNode::notifyRenderNodeRemove(int) {}
