#include "gui/QuvGUIToggleGroup.h"

namespace {

struct Registries
{
    std::map<std::string, int> names;
    std::map<int, QuvGUIToggleGroup::Members> members;
    std::map<int, QuvGUIToggleGroup*> selections;
    int nextId = 25;
};

// Never freed: widgets destroyed at process exit still leave their groups.
Registries& registries()
{
    static Registries* r = new Registries;
    return *r;
}

} // namespace

QuvGUIToggleGroup::~QuvGUIToggleGroup()
{
    setGroup(nullptr);
    // A member in no group may still hold the group-less entry (radio buttons
    // select through it); no entry may outlive the member it names.
    for (auto& entry : registries().selections)
        if (entry.second == this)
            entry.second = nullptr;
}

void QuvGUIToggleGroup::setGroup(const char* name)
{
    Registries& r = registries();
    if (hasGroup())
    {
        QuvGUIToggleGroup*& selected = selection(_groupId);
        if (selected == this)
            selected = nullptr;
        r.members[_groupId].remove(this);
        _groupId = -1;
    }
    if (!name)
        return;
    _groupId = groupIdForName(name);
    r.members[_groupId].push_back(this);
    if (r.selections.find(_groupId) == r.selections.end())
    {
        r.selections[_groupId] = this;
        _defaultSelected = true;
        setSelected(true);
    }
}

void QuvGUIToggleGroup::select(bool on)
{
    QuvGUIToggleGroup*& selected = selection(_groupId);
    if (!on)
    {
        setSelected(false);
        selected = nullptr;
        return;
    }
    if (selected == this)
        return;
    if (selected)
        selected->setSelected(false);
    setSelected(true);
    selected = this;
}

int QuvGUIToggleGroup::groupIdForName(const std::string& name)
{
    Registries& r = registries();
    auto found = r.names.find(name);
    if (found != r.names.end())
        return found->second;
    const int id = r.nextId++;
    r.names.emplace(name, id);
    return id;
}

int QuvGUIToggleGroup::findGroupId(const std::string& name)
{
    const Registries& r = registries();
    auto found = r.names.find(name);
    return found == r.names.end() ? -1 : found->second;
}

std::list<std::string> QuvGUIToggleGroup::groupNames()
{
    std::list<std::string> names;
    for (const auto& entry : registries().names)
        names.push_back(entry.first);
    return names;
}

QuvGUIToggleGroup::Members QuvGUIToggleGroup::members(int groupId)
{
    const Registries& r = registries();
    auto found = r.members.find(groupId);
    return found == r.members.end() ? Members() : found->second;
}

QuvGUIToggleGroup*& QuvGUIToggleGroup::selection(int groupId)
{
    return registries().selections[groupId];
}
