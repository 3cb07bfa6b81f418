#include "platform/x11/EventTranslator.h"

#include "platform/win/WinMessages.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/WindowConnection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

#include <cstdlib>

namespace quv {
namespace x11 {

namespace {

const unsigned long kDoubleClickMs = 500;
const int kDoubleClickPixels = 4;
const int kWheelDelta = 120;

// Modifier-key flags of mouse messages.
const win::WPARAM MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;

win::LPARAM pointParam(int x, int y)
{
    std::uint32_t word = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(x))) |
                         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
    return static_cast<win::LPARAM>(word);
}

win::WPARAM mouseKeys(unsigned state)
{
    win::WPARAM keys = 0;
    if (state & Button1Mask)
        keys |= MK_LBUTTON;
    if (state & Button2Mask)
        keys |= MK_MBUTTON;
    if (state & Button3Mask)
        keys |= MK_RBUTTON;
    if (state & ShiftMask)
        keys |= MK_SHIFT;
    if (state & ControlMask)
        keys |= MK_CONTROL;
    return keys;
}

bool buttonsHeld(unsigned state) { return (state & (Button1Mask | Button2Mask | Button3Mask)) != 0; }

// The code points of a UTF-8 text; invalid bytes are skipped.
template <class F>
void forEachCodePoint(const char* text, int length, F&& f)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < length)
    {
        unsigned c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= length)
        {
            ++i;
            continue;
        }
        std::uint32_t point = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k)
        {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            point = (point << 6) | (s[i + k] & 0x3F);
        }
        i += valid ? extra + 1 : 1;
        if (valid)
            f(point);
    }
}

} // namespace

EventTranslator::EventTranslator(Display* display, Deliver deliver) : _display(display), _deliver(std::move(deliver))
{
    _protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    _deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    openInputMethod();
}

EventTranslator::~EventTranslator()
{
    for (auto& entry : _contexts)
        if (entry.second)
            XDestroyIC(static_cast<XIC>(entry.second));
    if (_inputMethod)
        XCloseIM(static_cast<XIM>(_inputMethod));
}

void EventTranslator::openInputMethod()
{
    // A local method with no server: text comes straight from the keymap,
    // composed by Xlib, whatever input method the desktop runs.
    XSetLocaleModifiers("@im=none");
    _inputMethod = XOpenIM(_display, nullptr, nullptr, nullptr);
}

long EventTranslator::addWindow(win::HWND window)
{
    long mask = StructureNotifyMask | ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask;
    XIC context = nullptr;
    if (_inputMethod)
        context = XCreateIC(static_cast<XIM>(_inputMethod), XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                            XNClientWindow, static_cast<::Window>(window), XNFocusWindow,
                            static_cast<::Window>(window), nullptr);
    if (context)
    {
        long filter = 0;
        if (!XGetICValues(context, XNFilterEvents, &filter, nullptr))
            mask |= filter;
    }
    _contexts[window] = context;
    return mask;
}

void EventTranslator::removeWindow(win::HWND window)
{
    auto entry = _contexts.find(window);
    if (entry == _contexts.end())
        return;
    if (entry->second)
        XDestroyIC(static_cast<XIC>(entry->second));
    _contexts.erase(entry);
    if (_rawWindow == window)
        _rawWindow = 0;
}

bool EventTranslator::selectRawMotion(win::HWND window)
{
    int event = 0, error = 0;
    if (!XQueryExtension(_display, "XInputExtension", &_xiOpcode, &event, &error))
        return false;
    int major = 2, minor = 0;
    if (XIQueryVersion(_display, &major, &minor) != Success)
        return false;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(_display, DefaultRootWindow(_display), &mask, 1);
    _rawWindow = window;
    return true;
}

bool EventTranslator::translate(XEvent& event)
{
    if (event.type == GenericEvent)
        return rawMotion(event);
    if (_contexts.find(event.xany.window) == _contexts.end())
        return false;
    switch (event.type)
    {
    case ConfigureNotify: configure(event); break;
    case Expose:
        if (event.xexpose.count == 0)
            send(event.xany.window, win::WM_PAINT, 0, 0);
        break;
    case ClientMessage: clientMessage(event); break;
    case FocusIn: focus(event, true); break;
    case FocusOut: focus(event, false); break;
    case KeyPress: key(event, true); break;
    case KeyRelease: key(event, false); break;
    case ButtonPress: button(event, true); break;
    case ButtonRelease: button(event, false); break;
    case MotionNotify:
        send(event.xany.window, win::WM_MOUSEMOVE, mouseKeys(event.xmotion.state),
             pointParam(event.xmotion.x, event.xmotion.y));
        break;
    case EnterNotify: crossing(event, true); break;
    case LeaveNotify: crossing(event, false); break;
    default: return false;
    }
    return true;
}

void EventTranslator::configure(XEvent& event)
{
    const XConfigureEvent& configure = event.xconfigure;
    send(configure.window, win::WM_MOVE, 0, pointParam(configure.x, configure.y));
    send(configure.window, win::WM_SIZE, 0, pointParam(configure.width, configure.height));
}

void EventTranslator::clientMessage(XEvent& event)
{
    const XClientMessageEvent& message = event.xclient;
    if (message.message_type == _protocolsAtom && message.format == 32 &&
        static_cast<unsigned long>(message.data.l[0]) == _deleteAtom)
        send(message.window, win::WM_CLOSE, 0, 0);
}

void EventTranslator::focus(XEvent& event, bool in)
{
    const XFocusChangeEvent& change = event.xfocus;
    // Focus following the pointer into or out of a window, or moving between
    // a window and its children, is not the application gaining or losing it.
    if (change.detail == NotifyPointer || change.detail == NotifyInferior || change.detail == NotifyPointerRoot ||
        change.detail == NotifyDetailNone)
        return;
    if (!in && change.mode == NotifyGrab)
    {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        XQueryPointer(_display, change.window, &root, &child, &rootX, &rootY, &x, &y, &mask);
        if (buttonsHeld(mask))
            send(change.window, win::WM_CAPTURECHANGED, 0, 0);
        return;
    }
    if (change.mode == NotifyGrab || change.mode == NotifyUngrab)
        return;
    _focused = in;
    send(change.window, win::WM_ACTIVATEAPP, in ? 1 : 0, 0);
}

void EventTranslator::crossing(XEvent& event, bool enter)
{
    const XCrossingEvent& crossing = event.xcrossing;
    if (crossing.detail != NotifyInferior)
        _pointerInside = enter;
    if (!enter && crossing.mode == NotifyGrab && buttonsHeld(crossing.state))
    {
        send(crossing.window, win::WM_CAPTURECHANGED, 0, 0);
        return;
    }
    send(crossing.window, win::WM_NCMOUSELEAVE, 0, 0);
}

void EventTranslator::key(XEvent& event, bool down)
{
    XKeyEvent& key = event.xkey;
    const unsigned keycode = key.keycode & 0xFF;
    KeyCodeEntry entry = keyFromKeycode(keycode, (key.state & Mod2Mask) != 0);
    bool previous = _keysDown[keycode];
    _keysDown[keycode] = down;
    setEventKeyState(key.state, keycode, down);
    // Alt makes system keys, and Alt itself is one.
    bool system = (key.state & Mod1Mask) != 0 || entry.virtualKey == 0x12;
    if (entry.virtualKey != 0)
    {
        win::UINT message = down ? (system ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN)
                                 : (system ? win::WM_SYSKEYUP : win::WM_KEYUP);
        send(key.window, message, static_cast<win::WPARAM>(entry.virtualKey),
             keyMessageParam(entry, down ? previous : true, !down));
    }
    if (down && !(key.state & Mod1Mask))
        typedText(event, key.window);
}

void EventTranslator::typedText(XEvent& event, win::HWND window)
{
    char text[64] = {};
    KeySym keysym = 0;
    auto context = _contexts.find(window);
    if (context != _contexts.end() && context->second)
    {
        Status status = 0;
        int length = Xutf8LookupString(static_cast<XIC>(context->second), &event.xkey, text, sizeof(text) - 1,
                                       &keysym, &status);
        if (status == XLookupChars || status == XLookupBoth)
            forEachCodePoint(text, length,
                             [&](std::uint32_t point) { send(window, win::WM_CHAR, point, 1); });
        return;
    }
    XLookupString(&event.xkey, text, sizeof(text) - 1, &keysym, nullptr);
    if (std::uint32_t point = keysymToCodePoint(keysym))
        send(window, win::WM_CHAR, point, 1);
}

bool EventTranslator::isDoubleClick(unsigned button, unsigned long time, int x, int y)
{
    bool doubled = !_lastPress.doubled && _lastPress.button == button && time - _lastPress.time <= kDoubleClickMs &&
                   std::abs(x - _lastPress.x) <= kDoubleClickPixels && std::abs(y - _lastPress.y) <= kDoubleClickPixels;
    _lastPress.button = button;
    _lastPress.time = time;
    _lastPress.x = x;
    _lastPress.y = y;
    // A third quick press starts a new pair, as on Windows.
    _lastPress.doubled = doubled;
    return doubled;
}

void EventTranslator::button(XEvent& event, bool down)
{
    const XButtonEvent& press = event.xbutton;
    if (press.button == Button4 || press.button == Button5)
    {
        if (!down)
            return;
        int delta = press.button == Button4 ? kWheelDelta : -kWheelDelta;
        win::WPARAM wParam = (static_cast<win::WPARAM>(static_cast<std::uint16_t>(delta)) << 16) | mouseKeys(press.state);
        send(press.window, win::WM_MOUSEWHEEL, wParam, pointParam(press.x_root, press.y_root));
        return;
    }
    if (press.button < Button1 || press.button > Button3)
        return;
    // Buttons 1, 2, 3 are left, middle, right; the messages run left, right, middle.
    static const win::UINT downs[] = {win::WM_LBUTTONDOWN, win::WM_MBUTTONDOWN, win::WM_RBUTTONDOWN};
    static const win::UINT ups[] = {win::WM_LBUTTONUP, win::WM_MBUTTONUP, win::WM_RBUTTONUP};
    static const win::UINT doubles[] = {win::WM_LBUTTONDBLCLK, win::WM_MBUTTONDBLCLK, win::WM_RBUTTONDBLCLK};
    const unsigned index = press.button - Button1;
    win::UINT message = ups[index];
    if (down)
        message = isDoubleClick(press.button, press.time, press.x, press.y) ? doubles[index] : downs[index];
    send(press.window, message, mouseKeys(press.state), pointParam(press.x, press.y));
}

bool EventTranslator::rawMotion(XEvent& event)
{
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.extension != _xiOpcode || cookie.evtype != XI_RawMotion || !XGetEventData(_display, &cookie))
        return false;
    const XIRawEvent* raw = static_cast<const XIRawEvent*>(cookie.data);
    RawMouse report;
    report.relative = deviceIsRelative(raw->sourceid);
    const double* value = raw->raw_values;
    for (int axis = 0; axis < raw->valuators.mask_len * 8 && axis < 2; ++axis)
    {
        if (!XIMaskIsSet(raw->valuators.mask, axis))
            continue;
        int amount = static_cast<int>(*value++);
        (axis == 0 ? report.dx : report.dy) = amount;
    }
    XFreeEventData(_display, &cookie);
    if (_rawWindow && (_pointerInside || _focused))
        send(_rawWindow, win::WM_INPUT, 0, reinterpret_cast<win::LPARAM>(&report));
    return true;
}

bool EventTranslator::deviceIsRelative(int device)
{
    auto known = _relativeDevices.find(device);
    if (known != _relativeDevices.end())
        return known->second;
    bool relative = false;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(_display, device, &count);
    for (int d = 0; info && d < count; ++d)
        for (int c = 0; c < info[d].num_classes; ++c)
        {
            const XIAnyClassInfo* any = info[d].classes[c];
            if (any->type != XIValuatorClass)
                continue;
            const XIValuatorClassInfo* valuator = reinterpret_cast<const XIValuatorClassInfo*>(any);
            if (valuator->number == 0)
                relative = valuator->mode == XIModeRelative;
        }
    if (info)
        XIFreeDeviceInfo(info);
    _relativeDevices[device] = relative;
    return relative;
}

win::LRESULT EventTranslator::send(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return _deliver ? _deliver(window, message, wParam, lParam) : 0;
}

} // namespace x11
} // namespace quv
