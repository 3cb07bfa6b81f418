#include "gui/QuvGUIHandler.h"

#include "scene/QuvNode.h"

void QuvGUIHandler::setFocus(QuvNode* node, quv::Referenced*)
{
    _focusedNodeId = node ? node->GetID() : -1;
}
