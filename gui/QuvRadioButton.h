#pragma once
// QuvRadioButton: node kind 8, a checkbox in a toggle group named by a text:
// checking one member unchecks the one checked before, and a click checks a
// radio button but never unchecks it. Toggle buttons naming the same group
// share it. Radio buttons made without a name share the group-less selection
// among themselves, out of the readers' reach.

#include "gui/QuvCheckbox.h"
#include "gui/QuvGUIToggleGroup.h"

class QuvRadioButton : public QuvCheckbox, public QuvGUIToggleGroup
{
public:
    // Joins the named group (null: none); the first member of a new group
    // starts checked.
    explicit QuvRadioButton(const char* group);

    // Widget reset (size, alignment and font size kept), then checked again
    // when it was its group's first member, unchecked otherwise.
    void Reset() override;
    // 8.
    int GetType() const override;
    // A change goes through the group; the state already shown changes nothing.
    void setState(bool checked) override;
    bool handleInput(QuvGUIInput& input) override;

    // --- QuvGUIToggleGroup ---

    // Shows the pictures of the state; no event.
    void setSelected(bool selected) override { QuvCheckbox::setState(selected); }
    int getOwnerId() const override { return GetID(); }

protected:
    ~QuvRadioButton() override;
};
