#pragma once
// The six region values of command 143's message.

#include <array>

namespace QuvPython {

// Reads "(%f, %f, %f, %f, %f, %f)" as far as the text matches it, in the C
// locale whatever locale the script set; values not reached stay 0 (all of
// them for null).
std::array<float, 6> HotspotValues(const char* text);

} // namespace QuvPython
