#pragma once
// QuvGUIHandler: the process's GUI input handler, made when the first GUI
// widget is added; it knows which GUI node holds the keyboard focus.
// Stand-in: GUI widgets are not built yet, so the engine never makes the handler and focus is only stored.

#include "core/Referenced.h"

class QuvNode;

class QuvGUIHandler : public quv::Referenced
{
public:
    // The process's handler; null while none was made.
    static QuvGUIHandler* find() { return nullptr; }
    // Adds the node to (true) or drops it from (false) the modal list.
    void setModal(QuvNode* /*node*/, bool /*modal*/) {}
    // Gives the keyboard focus to the node reached through the owner; a null
    // node clears it.
    void setFocus(QuvNode* node, quv::Referenced* owner);
    // The id of the node holding the keyboard focus; -1 for none.
    int getFocusedNodeId() const { return _focusedNodeId; }
    // The surface through which the focused node was reached; null for none.
    quv::Referenced* getFocusOwner() const { return nullptr; }

private:
    int _focusedNodeId = -1;
};
