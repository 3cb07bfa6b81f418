#pragma once
// QuvGUIToggleGroup: the mix-in of widgets that form toggle groups (button
// labels, radio buttons): members naming the same group form a set in which
// at most one member is selected.
//
// Process-wide registries, never freed: group names to ids (the first new
// name gets 25, then one more per new name), members per id in joining
// order, and the selected member per id (an entry made on the first lookup,
// afterwards only ever nulled). Main thread only.

#include <list>
#include <map>
#include <string>

class QuvGUIToggleGroup
{
public:
    using Members = std::list<QuvGUIToggleGroup*>;

    // In no group, not selected by default.
    QuvGUIToggleGroup() = default;
    QuvGUIToggleGroup(const QuvGUIToggleGroup&) = delete;
    QuvGUIToggleGroup& operator=(const QuvGUIToggleGroup&) = delete;
    // Leaves the group, and clears every selection entry that still names this
    // member (the group-less entry -1 included).
    virtual ~QuvGUIToggleGroup();

    // The widget shows itself selected or not.
    virtual void setSelected(bool selected) = 0;
    // The node id of the widget carrying the mix-in.
    virtual int getOwnerId() const = 0;

    // Whether the member is in a group.
    bool hasGroup() const { return _groupId >= 0; }
    // The group id; -1 for none.
    int getGroupId() const { return _groupId; }
    // Whether the member was its group's first and so selected on joining.
    bool getDefaultSelected() const { return _defaultSelected; }
    // Leaves the current group (clearing its selection when it held it), then
    // joins the named one (null: none). The first member ever to join a group
    // becomes its selection; later ones never do by joining.
    void setGroup(const char* name);
    // false: this member shows itself unselected and the group's selection is
    // cleared, whoever held it. true: the previous selection is unselected and
    // this member becomes the selection (nothing when it already is).
    void select(bool on);

    // The id of the name, made for a new name.
    static int groupIdForName(const std::string& name);
    // The id of the name without making one; -1 for an unknown name.
    static int findGroupId(const std::string& name);
    // The group names in name order.
    static std::list<std::string> groupNames();
    // The group's members in joining order (empty for an unknown id).
    static Members members(int groupId);
    // The group's selection entry, made (null) when missing.
    static QuvGUIToggleGroup*& selection(int groupId);

private:
    bool _defaultSelected = false;
    int _groupId = -1;
};
