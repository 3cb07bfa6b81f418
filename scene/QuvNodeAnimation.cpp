// QuvNode members that list the animations found in a node and read or set
// their duration, time, frame, state, speed and loop mode.
// Stand-in: the animation utilities are not built yet; setters do nothing and getters return 0.

#include "scene/QuvNode.h"

void QuvNode::GetAnimationNames(StringList&, const char*, int) {}
float QuvNode::GetAnimationDuration(const char*, int) { return 0.0f; }
float QuvNode::GetAnimationTime(const char*, int) { return 0.0f; }
void QuvNode::SetAnimationTime(float, const char*, int) {}
int QuvNode::GetAnimationFrameCount(const char*, int) { return 0; }
int QuvNode::GetAnimationFrame(const char*, int) { return 0; }
void QuvNode::SetAnimationFrame(int, const char*, int) {}
int QuvNode::GetAnimationState(const char*, int) { return 0; }
void QuvNode::SetAnimationState(int, const char*, int) {}
float QuvNode::GetAnimationSpeed(const char*, int) { return 0.0f; }
void QuvNode::SetAnimationSpeed(float, const char*, int) {}
int QuvNode::GetAnimationLoopMode(const char*, int) { return 0; }
void QuvNode::SetAnimationLoopMode(int, const char*, int) {}
