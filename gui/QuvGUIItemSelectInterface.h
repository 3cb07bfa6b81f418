#pragma once
// QuvGUIItemSelectInterface: the item list of widgets that offer a choice
// among texts (the drop list, the tab group); the DropList_ members of the
// facade reach every widget that has it. An index is valid from 0 to the
// count - 1.

class QuvGUINode;
struct QuvGUIInput;

class QuvGUIItemSelectInterface
{
public:
    virtual ~QuvGUIItemSelectInterface() = default;

    // Appends for an index outside the list, else inserts before it (a
    // selection at or after it moves up by one).
    virtual void insertItem(int index, const char* text) = 0;
    // Nothing for an invalid index; deleting the selection selects 0.
    virtual void deleteItem(int index) = 0;
    // The item's text; null for an invalid index.
    virtual const char* getItemText(int index) = 0;
    virtual int getNumItems() = 0;
    // A valid index becomes the selection; no event.
    virtual void setSelection(int index) = 0;
    virtual int getSelection() = 0;
};

// Sends LIST_EVENT {"id": the node's id, "oldSel", "newSel"} through the
// node's own handlers, then the hub's, after the selection changed. The
// record is not read.
void sendSelectionEvent(const QuvGUIInput& input, QuvGUINode& node, int oldIndex, int newIndex);
