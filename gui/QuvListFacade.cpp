// The text-box, drop-list, colour-picker, tab-group and item-list members of the facade. The DropList_
// members reach every widget with an item list.

#include "core/Quv.h"

#include "gui/QuvColorPicker.h"
#include "gui/QuvDropList.h"
#include "gui/QuvGUIItemSelectInterface.h"
#include "gui/QuvTabGroup.h"
#include "gui/QuvTextbox.h"
#include "gui/WidgetAdding.h"
#include "scene/QuvFacadeLookup.h"

namespace {

QuvTextbox* findTextbox(int id)
{
    QuvNode* node = quvFindNode(id);
    return node && node->GetType() == 9 ? dynamic_cast<QuvTextbox*>(node) : nullptr;
}

QuvGUIItemSelectInterface* findItemList(int id) { return dynamic_cast<QuvGUIItemSelectInterface*>(quvFindNode(id)); }

} // namespace

int Quv::AddTextbox(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    return addWidget(*this, new QuvTextbox, index, parent);
}

void Quv::Textbox_SetCursorPos(int id, int position)
{
    if (QuvTextbox* box = findTextbox(id))
        box->setCursorPosition(position);
}

int Quv::Textbox_GetCursorPos(int id)
{
    QuvTextbox* box = findTextbox(id);
    return box ? box->getCursorIndex() : 0;
}

int Quv::AddDropList(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    return addWidget(*this, new QuvDropList, index, parent);
}

int Quv::AddColorPicker(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    return addWidget(*this, new QuvColorPicker, index, parent);
}

int Quv::AddTabGroup(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    return addWidget(*this, new QuvTabGroup, index, parent);
}

void Quv::DropList_InsertItem(int id, int index, const char* text)
{
    if (QuvGUIItemSelectInterface* list = findItemList(id))
        list->insertItem(index, text);
}

void Quv::DropList_DeleteItem(int id, int index)
{
    if (QuvGUIItemSelectInterface* list = findItemList(id))
        list->deleteItem(index);
}

void Quv::DropList_SetSelection(int id, int index)
{
    if (QuvGUIItemSelectInterface* list = findItemList(id))
        list->setSelection(index);
}

int Quv::DropList_GetSelection(int id)
{
    QuvGUIItemSelectInterface* list = findItemList(id);
    return list ? list->getSelection() : 0;
}

int Quv::DropList_GetNumItems(int id)
{
    QuvGUIItemSelectInterface* list = findItemList(id);
    return list ? list->getNumItems() : 0;
}

const char* Quv::DropList_GetItemText(int id, int index)
{
    QuvGUIItemSelectInterface* list = findItemList(id);
    return list ? list->getItemText(index) : nullptr;
}
