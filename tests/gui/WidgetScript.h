#pragma once
// Helpers of the display tests that run a widget script on a 320 x 240
// window whose screen-ortho canvas counts pixels from the bottom left.

#include <cstdlib>
#include <regex>
#include <string>

namespace quvtest {

// The number after "<name>": in the script's JSON output; -1 without one.
inline int jsonId(const std::string& out, const std::string& name)
{
    std::smatch found;
    return std::regex_search(out, found, std::regex("\"" + name + "\": (\\d+)")) ? std::stoi(found[1]) : -1;
}

// The window row of canvas row y.
inline int windowRow(int y) { return 239 - y; }

// Moves the pointer to canvas pixel (x, y) of the window, then runs the rest
// of the xdotool command (a click, a button, nothing); whether it succeeded.
inline bool xdotoolAt(unsigned long window, int x, int y, const std::string& then)
{
    const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) +
                                " " + std::to_string(windowRow(y)) + " " + then + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace quvtest
