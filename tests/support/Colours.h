#pragma once
// The plain colours the window tests compare pixels with.

#include <array>

namespace quvtest {

using RGB = std::array<int, 3>;

inline const RGB kRed{255, 0, 0};
inline const RGB kGreen{0, 255, 0};
inline const RGB kBlue{0, 0, 255};

} // namespace quvtest
