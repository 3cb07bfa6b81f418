#include "platform/x11/ClientBroadcast.h"

#include <X11/Xlib.h>

namespace quv {
namespace x11 {

unsigned long registerMessage(Display* display, const char* name)
{
    if (!display || !name)
        return 0;
    return XInternAtom(display, name, False);
}

bool broadcastMessage(Display* display, unsigned long message, long first, long second)
{
    if (!display || message == 0)
        return false;
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    return true;
}

} // namespace x11
} // namespace quv
