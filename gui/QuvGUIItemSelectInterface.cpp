#include "gui/QuvGUIItemSelectInterface.h"

#include "core/EventIds.h"
#include "gui/QuvGUINode.h"

void sendSelectionEvent(const QuvGUIInput& /*input*/, QuvGUINode& node, int oldIndex, int newIndex)
{
    quv::Event event(LIST_EVENT);
    event.setValue<int>("id", node.GetID());
    event.setValue<int>("oldSel", oldIndex);
    event.setValue<int>("newSel", newIndex);
    node.sendEvent(event, QuvEventTarget::SEND_TO_HUB);
}
