#include "scene/QuvVertex.h"

#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"
#include "scene/QuvPrimitive.h"

QuvVertex::QuvVertex(int index, QuvPrimitive* primitive) : _index(index), _primitive(primitive) {}

QuvVertex::~QuvVertex()
{
    _primitive->releaseVertexHandle(this);
    _primitive = nullptr;
}

// A handle whose vertex was removed has index -1, which the primitive would
// read as its last vertex: such a handle neither reads nor moves anything.

bool QuvVertex::getPosition(float* out, int mode)
{
    if (_index < 0)
        return false;
    _primitive->GetVertex(_index, out, mode);
    return true;
}

void QuvVertex::setPosition(float x, float y, float z, int mode)
{
    if (_index < 0)
        return;
    const QuvClusterTransformRecord record{2, _primitive->GetID(), 0, mode, {x, y, z, static_cast<float>(_index)}};
    if (QuvGlobalState::get().forwardToCluster(record))
        _primitive->SetVertex(_index, x, y, z, mode);
}
