#pragma once
// The projector sub-node of a node: the name "quvfx.node.projector" names no
// scene-graph node but the projector matrix callbacks in the model's
// cull-callback chain (quvosg::MatrixUniformUpdateCallback objects of that
// name), which keep projected-texture matrices up to date.

#include "render/quvosg/MatrixUniformUpdateCallback.h"

#include <osg/Node>

#include <string>

namespace quvosg {

// The sub-node name of the projector callbacks.
constexpr const char* kProjectorName = "quvfx.node.projector";

// Whether the sub-node name is the projector name (null is not).
inline bool isProjectorName(const char* name)
{
    return name && std::string(name) == kProjectorName;
}

// The callback as a projector callback; null when it is none.
inline MatrixUniformUpdateCallback* asProjector(osg::Callback* callback)
{
    auto* projector = dynamic_cast<MatrixUniformUpdateCallback*>(callback);
    return projector && projector->getName() == kProjectorName ? projector : nullptr;
}

// Calls f for every projector callback in the model's cull-callback chain, in
// chain order; nothing for a null model.
template <class F>
void forEachProjector(osg::Node* model, F&& f)
{
    if (!model)
        return;
    for (osg::Callback* callback = model->getCullCallback(); callback; callback = callback->getNestedCallback())
        if (MatrixUniformUpdateCallback* projector = asProjector(callback))
            f(*projector);
}

} // namespace quvosg
