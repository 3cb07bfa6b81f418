#pragma once
// quv::Template and quv::TemplateData: effect texts with named gaps, and the
// named texts that fill them.
//
// In a template text "<name>" is a key, filled from data sets, and "{name}" a
// variable, filled from the caller's variables (names of letters, digits and
// underscores). Filling is single-pass: each replacement searches on after
// the text it inserted, so a key or variable whose text names itself ends.
// Both classes are counted with quv::Referenced's count; hold them in
// osg::ref_ptr.

#include "core/Referenced.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quv {

struct Block;

// A named set of texts, one per key.
class TemplateData : public Referenced
{
public:
    // The data set of a TemplateData block: its name is the first value (an
    // identifier or a string); every raw section whose first value names a key
    // is that key's text (a later section of one key wins). Null without a name.
    static TemplateData* fromBlock(const Block& block);

    std::string name;
    // Text by key, in byte order of the keys.
    std::map<std::string, std::string> entries;

protected:
    ~TemplateData() override = default;
};

class Template : public Referenced
{
public:
    // The template of a Template block: its name is the first value (an
    // identifier or a string), its text the block's first raw section. Null
    // without a name or without a section.
    static Template* fromBlock(const Block& block);

    // The text with every key replaced by the texts the data sets hold for it
    // (in list order; empty when none does) and then every variable by its
    // value. Keys are replaced in ascending order, so a key's placeholder
    // inside an inserted text is filled only when it sorts after the key that
    // inserted it; variables inside inserted texts are always filled.
    std::string fill(const std::vector<const TemplateData*>& dataSets,
                     const std::map<std::string, std::string>& variables) const;

    std::string name;
    std::string text;
    // The key names that occur in the text as "<name>".
    std::set<std::string> keys;

protected:
    ~Template() override = default;
};

} // namespace quv
