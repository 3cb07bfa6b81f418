#pragma once
// Finding a script's window on the X server by its title. Include after
// gtest: Xlib's macros (None, Bool) would break its templates.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace quvtest {

// The first window below the parent whose name is the title; 0 when none.
inline Window findWindow(Display* display, Window parent, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name)
    {
        bool match = title == name;
        XFree(name);
        if (match)
            return parent;
    }
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count))
    {
        for (unsigned i = 0; !found && i < count; ++i)
            found = findWindow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace quvtest
