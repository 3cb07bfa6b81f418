#include "platform/x11/DialogWindow.h"

#include "platform/Encoding.h"

#include "platform/text/FontConfiguration.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/WindowProperties.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cwctype>

namespace quv {
namespace x11 {

namespace {

DialogEvent::KeyName keyName(KeySym keysym)
{
    switch (keysym)
    {
    case XK_Tab:
    case XK_ISO_Left_Tab: return DialogEvent::Tab;
    case XK_Return:
    case XK_KP_Enter: return DialogEvent::Return;
    case XK_Escape: return DialogEvent::Escape;
    case XK_space: return DialogEvent::Space;
    case XK_BackSpace: return DialogEvent::BackSpace;
    case XK_Left:
    case XK_KP_Left: return DialogEvent::Left;
    case XK_Right:
    case XK_KP_Right: return DialogEvent::Right;
    case XK_Home:
    case XK_KP_Home: return DialogEvent::Home;
    case XK_End:
    case XK_KP_End: return DialogEvent::End;
    default: return DialogEvent::Other;
    }
}

} // namespace

DialogWindow::DialogWindow(Display* display) : _display(display) {}

bool DialogWindow::measureFont(Display* display, const std::string& pattern, int& averageWidth, int& height)
{
    if (!display)
        return false;
    closeFontsAtOnce(display);
    const text::FontConfigurationUse use;
    bool opened = false;
    {
        const text::FontConfigurationCall call;
        XftFont* font = XftFontOpenName(display, DefaultScreen(display), pattern.c_str());
        opened = font != nullptr;
        if (opened)
        {
            static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            XGlyphInfo extents;
            XftTextExtentsUtf8(display, font, reinterpret_cast<const FcChar8*>(letters), 52, &extents);
            averageWidth = (extents.xOff + 26) / 52;
            height = font->ascent + font->descent;
            XftFontClose(display, font);
        }
    }
    forgetFontDefaults(display);
    return opened && averageWidth > 0 && height > 0;
}

DialogWindow::~DialogWindow()
{
    if (!_display)
        return;
    _painter.reset();
    // The dialog's connection may be the shared one, which outlives it.
    forgetFontDefaults(_display);
    if (_inputContext)
        XDestroyIC(static_cast<XIC>(_inputContext));
    if (_inputMethod)
        XCloseIM(static_cast<XIM>(_inputMethod));
    if (_window)
        XDestroyWindow(_display, _window);
    XSync(_display, False);
}

bool DialogWindow::open(const std::string& title, int width, int height)
{
    if (!_display || _window)
        return false;
    const Rect root = rootRect(_display);
    const int screen = DefaultScreen(_display);
    XSetWindowAttributes attributes;
    attributes.background_pixel = WhitePixel(_display, screen);
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask | FocusChangeMask;
    _window = XCreateWindow(_display, RootWindow(_display, screen), root.width / 2 - width / 2,
                            root.height / 2 - height / 2, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    if (!_window)
        return false;
    setWindowTitle(_display, _window, title);
    setWindowClass(_display, _window, "quvane", "QuvaneDialog");
    setDeleteProtocol(_display, _window);
    setBorderHints(_display, _window, 2, width, height);
    setPositionHints(_display, _window, root.width / 2 - width / 2, root.height / 2 - height / 2, width, height);
    _deleteAtom = XInternAtom(_display, "WM_DELETE_WINDOW", False);

    XSetLocaleModifiers("");
    _inputMethod = XOpenIM(_display, nullptr, nullptr, nullptr);
    if (_inputMethod)
        _inputContext = XCreateIC(static_cast<XIM>(_inputMethod), XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                  XNClientWindow, _window, XNFocusWindow, _window, nullptr);

    XMapRaised(_display, _window);
    // Focus can be given only to a viewable window.
    XEvent event;
    XWindowEvent(_display, _window, StructureNotifyMask, &event);
    while (event.type != MapNotify)
        XWindowEvent(_display, _window, StructureNotifyMask, &event);
    XSetInputFocus(_display, _window, RevertToParent, CurrentTime);
    if (_inputContext)
        XSetICFocus(static_cast<XIC>(_inputContext));
    XFlush(_display);
    _painter = std::make_unique<PaintBuffer>(_display, _window);
    return true;
}

void DialogWindow::translateKey(void* keyEvent, DialogEvent& event)
{
    XKeyEvent* key = static_cast<XKeyEvent*>(keyEvent);
    event.kind = DialogEvent::Key;
    event.shift = (key->state & ShiftMask) != 0;
    event.control = (key->state & ControlMask) != 0;
    event.alt = (key->state & Mod1Mask) != 0;
    const KeySym unshifted = XLookupKeysym(key, 0);
    const std::uint32_t letter = keysymToCodePoint(unshifted);
    event.letter = letter >= 0x20 ? static_cast<char32_t>(std::towlower(static_cast<wint_t>(letter))) : 0;
    char buffer[64];
    KeySym keysym = NoSymbol;
    int length = 0;
    if (_inputContext)
    {
        Status status = 0;
        length = Xutf8LookupString(static_cast<XIC>(_inputContext), key, buffer, sizeof buffer, &keysym, &status);
        if (status != XLookupChars && status != XLookupBoth)
            length = 0;
    }
    else
        length = 0, keysym = XLookupKeysym(key, event.shift ? 1 : 0);
    if (keysym == NoSymbol)
        XLookupString(key, nullptr, 0, &keysym, nullptr);
    event.key = keyName(keysym);
    if (length > 0)
        event.text.assign(buffer, static_cast<std::size_t>(length));
    else if (const std::uint32_t point = keysymToCodePoint(keysym); point >= 0x20 && point != 0x7F)
        quv::appendUtf8(event.text, point);
    if (event.text.size() == 1 && static_cast<unsigned char>(event.text[0]) < 0x20)
        event.text.clear();
}

bool DialogWindow::nextEvent(DialogEvent& event)
{
    if (!_window)
        return false;
    for (;;)
    {
        XEvent x;
        XNextEvent(_display, &x);
        if (x.type == MappingNotify)
        {
            // A new keyboard mapping (a layout switch) reaches every client
            // without a window; keys of it translate to nothing until refreshed.
            XRefreshKeyboardMapping(&x.xmapping);
            continue;
        }
        if (x.xany.window != _window)
            continue;
        if (_inputContext && XFilterEvent(&x, _window))
            continue;
        event = DialogEvent();
        switch (x.type)
        {
        case Expose:
            if (x.xexpose.count != 0)
                continue;
            event.kind = DialogEvent::Paint;
            return true;
        case KeyPress: translateKey(&x.xkey, event); return true;
        case ButtonPress:
            if (x.xbutton.button != Button1)
                continue;
            event.kind = DialogEvent::Click;
            event.x = x.xbutton.x;
            event.y = x.xbutton.y;
            return true;
        case ClientMessage:
            if (static_cast<unsigned long>(x.xclient.data.l[0]) != _deleteAtom)
                continue;
            event.kind = DialogEvent::Close;
            return true;
        case DestroyNotify: _window = 0; return false;
        default: continue;
        }
    }
}

} // namespace x11
} // namespace quv
