// QuvNode members that place a node and report its placement, extent,
// visibility and layout box.
// Stand-in: placement is not built yet; setters do nothing and getters write the facade's defaults.

#include "scene/QuvNode.h"

#include <algorithm>

namespace {

void fill(float* out, std::initializer_list<float> values)
{
    std::copy(values.begin(), values.end(), out);
}

} // namespace

void QuvNode::setPosition(float, float, float, int) {}
void QuvNode::setOrientation(float, float, float, float, int) {}
void QuvNode::setScale(float, float, float, int) {}
void QuvNode::SetOrtho(QuvNodeOrtho) {}

void QuvNode::SetPosition(float, float, float, int) {}
void QuvNode::GetPosition(float* out, int) { fill(out, {0.0f, 0.0f, 0.0f}); }
void QuvNode::SetAxisAngle(float, float, float, float, int) {}
void QuvNode::GetAxisAngle(float* out, int) { fill(out, {0.0f, 1.0f, 0.0f, 0.0f}); }
void QuvNode::SetQuat(float, float, float, float, int) {}
void QuvNode::GetQuat(float* out, int) { fill(out, {0.0f, 0.0f, 0.0f, 1.0f}); }
void QuvNode::SetEuler(float, float, float, int) {}
void QuvNode::GetEuler(float* out, int) { fill(out, {0.0f, 0.0f, 0.0f}); }
void QuvNode::LookAt(float, float, float, float, int) {}
void QuvNode::SetScale(float, float, float, int) {}
void QuvNode::GetScale(float* out, int) { fill(out, {1.0f, 1.0f, 1.0f}); }
void QuvNode::SetCenter(float, float, float) {}
void QuvNode::GetCenter(float* out, int) { fill(out, {0.0f, 0.0f, 0.0f}); }
void QuvNode::SetBillboard(int) {}
int QuvNode::GetBillboard() { return 0; }
void QuvNode::SetAutoScale(int) {}
int QuvNode::GetAutoScale() { return 0; }
void QuvNode::SetReferenceFrame(int) {}
int QuvNode::GetReferenceFrame() { return 0; }
void QuvNode::SetMatrix(const float*, int, const char*) {}

void QuvNode::GetMatrix(float* out, int, const char*)
{
    fill(out, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
}

void QuvNode::SetVisible(int, const char*, int) {}
bool QuvNode::GetVisible(const char*, int) { return false; }
void QuvNode::GetVector(float* out, int) { fill(out, {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}); }
void QuvNode::GetBoundingBox(float* out, int, const char*, int) { fill(out, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}); }
void QuvNode::GetBoundingSphere(float* out, int, const char*, int) { fill(out, {0.0f, 0.0f, 0.0f, 0.0f}); }

void QuvNode::SetBoxTransform(unsigned) {}
unsigned QuvNode::GetBoxTransform() { return 0; }
void QuvNode::SetBoxPivot(float, float) {}
void QuvNode::GetBoxPivot(float* out) { fill(out, {0.0f, 0.0f}); }
void QuvNode::SetBoxAnchor(float, float, float, float) {}
void QuvNode::GetBoxAnchor(float* out) { fill(out, {0.0f, 0.0f, 0.0f, 0.0f}); }
void QuvNode::SetBoxOffset(float, float, float, float) {}
void QuvNode::GetBoxOffset(float* out) { fill(out, {0.0f, 0.0f, 0.0f, 0.0f}); }
void QuvNode::UpdateBoxParent() {}
