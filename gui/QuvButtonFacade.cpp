// The button members of the facade: button labels, toggle buttons, checkboxes,
// image buttons and radio buttons, and the readers of the radio groups.

#include "core/Quv.h"

#include "gui/QuvButtonLabel.h"
#include "gui/QuvCheckbox.h"
#include "gui/QuvRadioButton.h"
#include "gui/WidgetAdding.h"
#include "scene/QuvFacadeLookup.h"

namespace {

const WidgetPicture kCheckboxPictures[] = {
    {"checkbox_down_active", "quv.theme.check.down", "images/theme/checkbox_down.png"},
    {"checkbox_up_active", "quv.theme.check.up", "images/theme/checkbox_up.png"},
    {"checkbox_down_inactive", "quv.theme.check.down.inactive", "images/theme/checkbox_down_inactive.png"},
    {"checkbox_up_inactive", "quv.theme.check.up.inactive", "images/theme/checkbox_up_inactive.png"},
};

const WidgetPicture kImageButtonPictures[] = {
    {"checkbox_down_active", "quv.theme.button.down", "images/theme/button_down.png"},
    {"checkbox_up_active", "quv.theme.button.up", "images/theme/button_up.png"},
    {"checkbox_down_inactive", "quv.theme.button.down.inactive", "images/theme/button_inactive.png"},
    {"checkbox_up_inactive", "quv.theme.button.up.inactive", "images/theme/button_inactive.png"},
};

const WidgetPicture kRadioPictures[] = {
    {"checkbox_down_active", "quv.theme.radio.down", "images/theme/radio_down.png"},
    {"checkbox_up_active", "quv.theme.radio.up", "images/theme/radio_up.png"},
    {"checkbox_down_inactive", "quv.theme.radio.down.inactive", "images/theme/radio_down_inactive.png"},
    {"checkbox_up_inactive", "quv.theme.radio.up.inactive", "images/theme/radio_up_inactive.png"},
};

bool isCheckboxKind(QuvNode* node) { return node && (node->GetType() == 6 || node->GetType() == 8); }

bool isButtonLabel(QuvNode* node) { return node && node->GetType() == 13; }

// The member ids of the named group; none for null or an unknown name.
std::list<int> radioMembers(const char* name)
{
    std::list<int> ids;
    const int group = name ? QuvGUIToggleGroup::findGroupId(name) : -1;
    if (group < 0)
        return ids;
    for (QuvGUIToggleGroup* member : QuvGUIToggleGroup::members(group))
        ids.push_back(member->getOwnerId());
    return ids;
}

} // namespace

int Quv::AddButtonLabel(int index, int parent, const char* label)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    return addWidget(*this, new QuvButtonLabel(label, true, nullptr), index, parent);
}

int Quv::AddToggleButton(int index, int parent, const char* label, const char* group)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    return addWidget(*this, new QuvButtonLabel(label, false, group), index, parent);
}

int Quv::AddCheckbox(int index, bool buttonLook, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const int id = addWidget(*this, new QuvCheckbox(buttonLook), index, parent);
    if (id >= 0)
        applyWidgetPictures(*this, id, buttonLook ? kImageButtonPictures : kCheckboxPictures);
    return id;
}

int Quv::AddRadioButton(int index, const char* group, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const int id = addWidget(*this, new QuvRadioButton(group), index, parent);
    if (id >= 0)
        applyWidgetPictures(*this, id, kRadioPictures);
    return id;
}

void Quv::Checkbox_SetUncheckPic(int id, const char* file) { GUI_SetTexture(id, file, "checkbox_up"); }

void Quv::Checkbox_SetCheckPic(int id, const char* file) { GUI_SetTexture(id, file, "checkbox_down"); }

int Quv::Checkbox_GetState(int id)
{
    QuvNode* node = quvFindNode(id);
    if (isCheckboxKind(node))
        return dynamic_cast<QuvCheckbox&>(*node).getState() ? 1 : 0;
    if (isButtonLabel(node))
        return dynamic_cast<QuvButtonLabel&>(*node).getPressed() ? 1 : 0;
    return 0;
}

void Quv::Checkbox_SetState(int id, bool state)
{
    QuvNode* node = quvFindNode(id);
    if (isCheckboxKind(node))
        dynamic_cast<QuvCheckbox&>(*node).setState(state);
    else if (isButtonLabel(node))
        dynamic_cast<QuvButtonLabel&>(*node).setState(state ? 1 : 0);
}

void Quv::Radio_GetGroups(std::list<std::string>& names)
{
    names.splice(names.end(), QuvGUIToggleGroup::groupNames());
}

int Quv::Radio_GetSelected(const char* group)
{
    // A missing name is answered as an unknown one rather than read.
    const int id = group ? QuvGUIToggleGroup::findGroupId(group) : -1;
    if (id < 0)
        return -1;
    const QuvGUIToggleGroup* selected = QuvGUIToggleGroup::selection(id);
    return selected ? selected->getOwnerId() : -1;
}

void Quv::Radio_GetButtons(const char* group, std::list<int>& ids) { ids.splice(ids.end(), radioMembers(group)); }
