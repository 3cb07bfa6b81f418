#include "platform/text/FontLookup.h"

#include "platform/text/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <vector>

namespace quv {
namespace text {

namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The face lower-cased and trimmed, without a font file extension.
std::string faceName(const std::string& face)
{
    std::string name = lowerCase(trimmed(face));
    for (const char* extension : {".ttf", ".otf", ".ttc"})
    {
        const std::string ext(extension);
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        {
            name.erase(name.size() - ext.size());
            break;
        }
    }
    return trimmed(name);
}

// Every value of the pattern's string property, lower-cased, in order.
std::vector<std::string> stringsOf(FcPattern* pattern, const char* property)
{
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, property, i, &value) == FcResultMatch; ++i)
        values.push_back(lowerCase(reinterpret_cast<const char*>(value)));
    return values;
}

struct PatternRelease
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternRelease>;

// The families of the name after the configuration's substitutions.
std::vector<std::string> substitutedFamilies(FcPattern* pattern)
{
    if (!FcConfigSubstitute(nullptr, pattern, FcMatchPattern))
        return {};
    FcDefaultSubstitute(pattern);
    return stringsOf(pattern, FC_FAMILY);
}

// The generic family names and every family the configuration puts in
// their place: the fallbacks that any unknown name also receives.
const std::set<std::string>& fallbackFamilies()
{
    static const std::set<std::string> families = [] {
        std::set<std::string> all;
        for (const char* generic : {"sans-serif", "serif", "monospace"})
        {
            all.insert(generic);
            PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(generic)));
            if (pattern)
                for (const std::string& family : substitutedFamilies(pattern.get()))
                    all.insert(family);
        }
        return all;
    }();
    return families;
}

} // namespace

std::string findInstalledFont(const std::string& face, bool bold, bool italic)
{
    const std::string name = faceName(face);
    const FontConfigurationUse use;
    const FontConfigurationCall call;
    if (name.empty() || !FcInit())
        return std::string();
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (!pattern)
        return std::string();
    if (bold)
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    if (italic)
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);

    // The families that stand for the name itself: the name, then the
    // aliases (metric-compatible faces) that the substitution puts before the
    // first fallback family.
    const std::vector<std::string> families = substitutedFamilies(pattern.get());
    const std::set<std::string>& fallbacks = fallbackFamilies();
    std::vector<std::string> wanted;
    for (const std::string& family : families)
    {
        if (!wanted.empty() && fallbacks.count(family))
            break;
        wanted.push_back(family);
    }

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return std::string();
    bool found = false;
    for (const std::string& family : stringsOf(match.get(), FC_FAMILY))
        found = found || std::find(wanted.begin(), wanted.end(), family) != wanted.end();
    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::string();
    return reinterpret_cast<const char*>(file);
}

} // namespace text
} // namespace quv
