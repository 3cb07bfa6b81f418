#pragma once
// The id checks of the avatar and bone families of the facade. Internal to
// the facade's anim sources.

#include "anim/QuvAvatar.h"
#include "core/QuvEngineState.h"

// The avatar of the node id in the current context; null when the id names
// no node of kind 2.
inline QuvAvatar* quvFindAvatar(int id)
{
    QuvNode* node = QuvEngineState::get().context().nodes.get(id);
    return node && node->GetType() == 2 ? dynamic_cast<QuvAvatar*>(node) : nullptr;
}
