#pragma once
// Colours the script tests read back from windows and screenshots: the
// window's default clear colour, a pixel of a saved image and a colour as
// text for failure messages (plain colours are in tests/support/Colours.h).

#include "tests/support/Colours.h"
#include "tests/support/XClient.h"

#include <osg/Image>

#include <string>

namespace quvtest {

inline const RGB kClear{51, 77, 102};

// The colour of a pixel of a saved screenshot, counted from the bottom left.
inline RGB pixelOf(const osg::Image& image, int x, int y)
{
    const unsigned char* p = image.data(x, y);
    return RGB{p[0], p[1], p[2]};
}

inline std::string text(const RGB& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

} // namespace quvtest
