#pragma once
// Helpers of the display tests that run a widget script on a 320 x 240
// window whose screen-ortho canvas counts pixels from the bottom left.

#include "tests/support/ScriptRun.h"

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

namespace quvtest {

// The number after "<name>": in the script's JSON output; -1 without one.
inline int jsonId(const std::string& out, const std::string& name)
{
    std::smatch found;
    return std::regex_search(out, found, std::regex("\"" + name + "\": (\\d+)")) ? std::stoi(found[1]) : -1;
}

// A run of tests/gui/<name>, with the module the widget scripts share beside
// it, on a 320 x 240 window cleared to black; `extraConfig` adds options.
inline std::unique_ptr<ScriptRun> widgetScriptRun(const std::string& name, const std::string& extraConfig = "")
{
    auto run = std::make_unique<ScriptRun>(name, ScriptRun::testFile("gui/" + name));
    run->file("widget_script.py", ScriptRun::testFile("gui/widget_script.py"));
    run->config("quv.window.width = 320\nquv.window.height = 240\nquv.clearcolor = 0 0 0\n" + extraConfig);
    return run;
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
