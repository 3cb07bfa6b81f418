#pragma once
// quvfx::UnitCollection: the units one composition gathers for each
// placeholder of a composer's templates, and the filling of the templates
// with them. It lives for one composition; the units stay owned by their
// effects and globals, which outlive it.
//
// Units are gathered in this order: the effects of the list, the composer's
// own effects, the mode units, then the globals the gathered code names. Each
// placeholder's units are sorted by order with a stable sort, so units of
// equal order keep that gathering order however many there are.

#include "effects/core/ComposerGlobal.h"
#include "effects/core/ComposerUnit.h"

#include <osg/ref_ptr>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quvfx {

class UnitCollection
{
public:
    // Include chains deeper than this stop there, with one warning per composition.
    static constexpr int kMaxIncludeDepth = 64;

    // A collection for the mode bits with one empty list per placeholder of
    // `kinds`; `globals` resolves include names. Both maps must outlive it.
    UnitCollection(unsigned modes, const std::map<std::string, osg::ref_ptr<ComposerUnit>>& kinds,
                   const std::map<std::string, osg::ref_ptr<ComposerGlobal>>& globals);

    // True the first time a Type id is offered: its units are then to be gathered.
    bool addType(int typeId);
    // Appends each unit whose required modes the collection has and whose placeholder exists.
    void addUnits(const ShaderUnitList& units);
    // Adds the global's units and, depth first in name order, those of the
    // globals it includes; each global once. Null does nothing.
    void addGlobal(const ComposerGlobal* global);
    // The code of every gathered unit, placeholders in name order, each unit followed by "\n".
    std::string getCode() const;
    // Replaces every "<name>" in the three texts by its sorted, joined units,
    // placeholders in name order (text inserted for one is searched only by
    // the placeholders after it).
    void fill(std::string& vertex, std::string& fragment, std::string& geometry);

private:
    void addGlobal(const ComposerGlobal* global, int depth);

    unsigned _modes;
    std::map<std::string, std::vector<const ShaderUnit*>> _lists;
    const std::map<std::string, osg::ref_ptr<ComposerUnit>>& _kinds;
    const std::map<std::string, osg::ref_ptr<ComposerGlobal>>& _globals;
    std::set<std::string> _addedGlobals;
    std::set<int> _seenTypes;
    bool _warnedDepth = false;
};

} // namespace quvfx
