#pragma once
// The id checks of the node and scene families of the facade: each member
// finds its object here in the current context's table and does nothing (or
// returns the family's default) when the id names nothing. Internal to the
// facade's scene sources.

#include "core/QuvEngineState.h"
#include "render/QuvScene.h"
#include "scene/QuvNode.h"

#include <utility>

// The node of the id in the current context; null when the id names nothing
// (a negative id included).
inline QuvNode* quvFindNode(int id)
{
    return QuvEngineState::get().context().nodes.get(id);
}

// The scene of the id in the current context; null when the id names nothing.
inline QuvScene* quvFindScene(int id)
{
    return QuvEngineState::get().context().scenes.get(id);
}

// f(node) for the node of the id; nothing for an id that names nothing.
template <class F>
void quvWithNode(int id, F&& f)
{
    if (QuvNode* node = quvFindNode(id))
        std::forward<F>(f)(*node);
}

// f(node) for the node of the id; the fallback for an id that names nothing.
template <class R, class F>
R quvNodeResult(int id, R fallback, F&& f)
{
    QuvNode* node = quvFindNode(id);
    return node ? std::forward<F>(f)(*node) : fallback;
}

// f(scene) for the scene of the id; nothing for an id that names nothing.
template <class F>
void quvWithScene(int id, F&& f)
{
    if (QuvScene* scene = quvFindScene(id))
        std::forward<F>(f)(*scene);
}
