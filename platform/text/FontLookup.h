#pragma once
// quv::text::findInstalledFont: the system's list of installed fonts, which
// the engine asks by face name when a font file name is not found on the
// data path. Fonts come from fontconfig.

#include <string>

namespace quv {
namespace text {

// The file of the installed font whose family the face names, in the bold
// and italic style asked for; empty when no installed family answers the
// name itself (a generic fallback family such as the default sans-serif face
// does not count). The face is taken lower-cased and trimmed, with a font
// extension (.ttf, .otf, .ttc) removed.
std::string findInstalledFont(const std::string& face, bool bold, bool italic);

} // namespace text
} // namespace quv
