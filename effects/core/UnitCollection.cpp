#include "effects/core/UnitCollection.h"

#include "platform/StringUtils.h"

#include <osg/Notify>

#include <algorithm>

namespace quvfx {

UnitCollection::UnitCollection(unsigned modes, const std::map<std::string, osg::ref_ptr<ComposerUnit>>& kinds,
                               const std::map<std::string, osg::ref_ptr<ComposerGlobal>>& globals)
    : _modes(modes), _kinds(kinds), _globals(globals)
{
    for (const auto& entry : kinds)
        _lists[entry.first];
}

bool UnitCollection::addType(int typeId)
{
    return _seenTypes.insert(typeId).second;
}

void UnitCollection::addUnits(const ShaderUnitList& units)
{
    for (const osg::ref_ptr<ShaderUnit>& unit : units)
    {
        const unsigned required = static_cast<unsigned>(unit->requiredModes);
        if ((required & _modes) != required)
            continue;
        const auto list = _lists.find(unit->getName());
        if (list != _lists.end())
            list->second.push_back(unit.get());
    }
}

void UnitCollection::addGlobal(const ComposerGlobal* global)
{
    addGlobal(global, 0);
}

void UnitCollection::addGlobal(const ComposerGlobal* global, int depth)
{
    if (!global || !_addedGlobals.insert(global->getName()).second)
        return;
    addUnits(global->units);
    if (depth >= kMaxIncludeDepth)
    {
        // The includes are names, so a text can chain globals without end.
        if (!global->includes.empty() && !_warnedDepth)
        {
            _warnedDepth = true;
            osg::notify(osg::WARN) << "** WARNING: Composer global '" << global->getName()
                                   << "' includes globals nested deeper than " << kMaxIncludeDepth << " levels"
                                   << std::endl;
        }
        return;
    }
    for (const std::string& name : global->includes)
    {
        const auto included = _globals.find(name);
        if (included != _globals.end())
            addGlobal(included->second.get(), depth + 1);
    }
}

std::string UnitCollection::getCode() const
{
    std::string code;
    for (const auto& list : _lists)
        for (const ShaderUnit* unit : list.second)
            code += unit->code + "\n";
    return code;
}

void UnitCollection::fill(std::string& vertex, std::string& fragment, std::string& geometry)
{
    for (auto& list : _lists)
    {
        std::vector<const ShaderUnit*>& units = list.second;
        std::stable_sort(units.begin(), units.end(),
                         [](const ShaderUnit* a, const ShaderUnit* b) { return a->order < b->order; });
        std::string joined;
        _kinds.at(list.first)->join(joined, units);
        const std::string placeholder = "<" + list.first + ">";
        for (std::string* text : {&vertex, &fragment, &geometry})
            quv::replaceAll(*text, placeholder, joined);
    }
}

} // namespace quvfx
