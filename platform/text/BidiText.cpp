#include "platform/text/BidiText.h"

#include <fribidi.h>

#include <vector>

namespace quv {
namespace text {

std::string reorderForDisplay(const std::string& utf8)
{
    if (utf8.empty())
        return utf8;
    // One code point per byte at most.
    std::vector<FriBidiChar> logical(utf8.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, utf8.data(), static_cast<FriBidiStrIndex>(utf8.size()), logical.data());
    if (length <= 0)
        return std::string();
    std::vector<FriBidiChar> visual(static_cast<size_t>(length) + 1);
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr))
        return utf8;
    // Shaping may turn a two-byte letter into a three-byte presentation form:
    // room for four bytes per code point.
    std::vector<char> out(static_cast<size_t>(length) * 4 + 1);
    const FriBidiStrIndex bytes =
        fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), length, out.data());
    return std::string(out.data(), bytes > 0 ? static_cast<size_t>(bytes) : 0);
}

} // namespace text
} // namespace quv
