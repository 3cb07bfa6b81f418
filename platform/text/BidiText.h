#pragma once
// quv::text::reorderForDisplay: bidirectional text in the order it is drawn.
// Reordering and Arabic shaping come from FriBidi.

#include <string>

namespace quv {
namespace text {

// The UTF-8 text reordered from logical to visual order as one paragraph
// whose direction follows its first strong character, Arabic letters shaped
// into their presentation forms. Invalid bytes are dropped by the decoder.
std::string reorderForDisplay(const std::string& utf8);

} // namespace text
} // namespace quv
