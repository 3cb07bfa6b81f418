#include "platform/x11/PaintBuffer.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace quv {
namespace x11 {

namespace {

Region regionOf(void* region) { return static_cast<Region>(region); }

XRectangle xRectangle(const Rect& rect)
{
    XRectangle r;
    r.x = static_cast<short>(rect.x);
    r.y = static_cast<short>(rect.y);
    r.width = static_cast<unsigned short>(rect.width);
    r.height = static_cast<unsigned short>(rect.height);
    return r;
}

// The bits of a channel of 8 bits placed under the visual's mask.
unsigned long channelBits(std::uint8_t value, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    int bits = 0;
    while ((mask >> (shift + bits)) & 1)
        ++bits;
    const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
    return (scaled << shift) & mask;
}

} // namespace

void closeFontsAtOnce(Display* display)
{
    // Xft keeps closed fonts for reuse until the connection closes, holding
    // fontconfig's caches; fontconfig's release at exit waits only for the
    // fonts still open (text::FontConfigurationUse), not for the connections.
    const text::FontConfigurationCall call;
    FcPattern* defaults = FcPatternCreate();
    if (!defaults)
        return;
    FcPatternAddInteger(defaults, XFT_MAX_UNREF_FONTS, 0);
    XftDefaultSet(display, defaults); // takes the pattern
}

void forgetFontDefaults(Display* display)
{
    const text::FontConfigurationCall call;
    XftDefaultSet(display, nullptr); // destroys the pattern held
}

// ---- DamageRegion ---------------------------------------------------------------

DamageRegion::DamageRegion() : _region(XCreateRegion()) {}

DamageRegion::~DamageRegion()
{
    if (_region)
        XDestroyRegion(regionOf(_region));
}

DamageRegion::DamageRegion(DamageRegion&& other) noexcept : _region(other._region) { other._region = XCreateRegion(); }

DamageRegion& DamageRegion::operator=(DamageRegion&& other) noexcept
{
    std::swap(_region, other._region);
    return *this;
}

void DamageRegion::add(const Rect& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    XRectangle r = xRectangle(rect);
    XUnionRectWithRegion(&r, regionOf(_region), regionOf(_region));
}

bool DamageRegion::empty() const { return XEmptyRegion(regionOf(_region)) != 0; }

DamageRegion DamageRegion::take()
{
    DamageRegion taken;
    std::swap(taken._region, _region);
    return taken;
}

// ---- PaintBuffer ----------------------------------------------------------------

PaintBuffer::PaintBuffer(Display* display, win::HWND window) : _display(display), _window(window)
{
    XWindowAttributes attributes;
    if (!_display || !_window || !XGetWindowAttributes(_display, _window, &attributes))
    {
        _display = nullptr;
        return;
    }
    _visual = attributes.visual;
    _colormap = attributes.colormap;
    _depth = attributes.depth;
    _gc = XCreateGC(_display, _window, 0, nullptr);
}

PaintBuffer::~PaintBuffer()
{
    if (_clip)
        XDestroyRegion(regionOf(_clip)); // client memory only
    if (!_display)
        return;
    dropBackBuffer();
    closeFont();
    if (_imagePixmap)
        XFreePixmap(_display, _imagePixmap);
    if (_gc)
        XFreeGC(_display, static_cast<GC>(_gc));
    // Every copy into the window is done at the server once this returns:
    // none can land over what another connection draws afterwards.
    XSync(_display, False);
}

bool PaintBuffer::clientSize(int& width, int& height) const
{
    XWindowAttributes attributes;
    if (!_display || !XGetWindowAttributes(_display, _window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool PaintBuffer::ensureBackBuffer()
{
    if (_backBuffer)
        return true;
    int width = 0, height = 0;
    if (!clientSize(width, height) || width < 1 || height < 1)
        return false;
    _backBuffer = XCreatePixmap(_display, _window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                static_cast<unsigned>(_depth));
    _width = width;
    _height = height;
    _draw = XftDrawCreate(_display, _backBuffer, static_cast<Visual*>(_visual), _colormap);
    return _backBuffer != 0;
}

void PaintBuffer::dropBackBuffer()
{
    if (!_display)
        return;
    if (_draw)
        XftDrawDestroy(static_cast<XftDraw*>(_draw));
    if (_backBuffer)
        XFreePixmap(_display, _backBuffer);
    _draw = nullptr;
    _backBuffer = 0;
}

bool PaintBuffer::setImage(const std::vector<std::uint8_t>& rgb, int width, int height)
{
    if (!_display || width < 1 || height < 1 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return false;
    XImage* image = XCreateImage(_display, static_cast<Visual*>(_visual), static_cast<unsigned>(_depth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image)
        return false;
    image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line), height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            XPutPixel(image, x, y, pixelOf({p[0], p[1], p[2]}));
        }
    if (_imagePixmap)
        XFreePixmap(_display, _imagePixmap);
    _imagePixmap = XCreatePixmap(_display, _window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                 static_cast<unsigned>(_depth));
    XSetClipMask(_display, static_cast<GC>(_gc), None);
    XPutImage(_display, _imagePixmap, static_cast<GC>(_gc), image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XDestroyImage(image); // frees the pixel data too
    _imageWidth = width;
    _imageHeight = height;
    return true;
}

bool PaintBuffer::openFont(const std::string& pattern)
{
    if (_font)
        return true;
    if (!_display)
        return false;
    closeFontsAtOnce(_display);
    _fontUse.reset(new text::FontConfigurationUse);
    {
        const text::FontConfigurationCall call;
        _font = XftFontOpenName(_display, DefaultScreen(_display), pattern.c_str());
    }
    if (!_font)
        _fontUse.reset();
    return _font != nullptr;
}

int PaintBuffer::textWidth(const std::string& utf8) const
{
    if (!_font || utf8.empty())
        return 0;
    XGlyphInfo extents;
    XftTextExtentsUtf8(_display, static_cast<XftFont*>(_font), reinterpret_cast<const FcChar8*>(utf8.data()),
                       static_cast<int>(utf8.size()), &extents);
    return extents.xOff;
}

int PaintBuffer::fontHeight() const
{
    const XftFont* font = static_cast<const XftFont*>(_font);
    return font ? font->ascent + font->descent : 0;
}

void PaintBuffer::closeFont()
{
    if (_font && _display)
    {
        const text::FontConfigurationCall call;
        XftFontClose(_display, static_cast<XftFont*>(_font));
    }
    _font = nullptr;
    _fontUse.reset();
}

void PaintBuffer::applyClip(void* region)
{
    if (_clip)
        XDestroyRegion(regionOf(_clip));
    _clip = region;
    XSetRegion(_display, static_cast<GC>(_gc), regionOf(_clip));
    if (_draw)
        XftDrawSetClip(static_cast<XftDraw*>(_draw), regionOf(_clip));
}

void PaintBuffer::clipTo(const DamageRegion& region)
{
    if (!_display)
        return;
    Region copy = XCreateRegion();
    XUnionRegion(regionOf(region.native()), copy, copy);
    applyClip(copy);
}

void PaintBuffer::clipTo(const DamageRegion& region, const Rect& rect)
{
    if (!_display)
        return;
    Region box = XCreateRegion();
    XRectangle r = xRectangle(rect);
    XUnionRectWithRegion(&r, box, box);
    XIntersectRegion(regionOf(region.native()), box, box);
    applyClip(box);
}

unsigned long PaintBuffer::pixelOf(Rgb colour) const
{
    const Visual* visual = static_cast<const Visual*>(_visual);
    return channelBits(colour.r, visual->red_mask) | channelBits(colour.g, visual->green_mask) |
           channelBits(colour.b, visual->blue_mask);
}

void PaintBuffer::fillRect(const Rect& rect, Rgb colour)
{
    if (!_backBuffer || rect.width <= 0 || rect.height <= 0)
        return;
    XSetForeground(_display, static_cast<GC>(_gc), pixelOf(colour));
    XFillRectangle(_display, _backBuffer, static_cast<GC>(_gc), rect.x, rect.y, static_cast<unsigned>(rect.width),
                   static_cast<unsigned>(rect.height));
}

void PaintBuffer::fillEllipse(const Rect& rect, Rgb colour)
{
    if (!_backBuffer || rect.width < 2 || rect.height < 2)
        return;
    GC gc = static_cast<GC>(_gc);
    XSetForeground(_display, gc, pixelOf(colour));
    // The arc's box spans width - 1 pixels between its outer edges' centres.
    const unsigned w = static_cast<unsigned>(rect.width - 1), h = static_cast<unsigned>(rect.height - 1);
    XFillArc(_display, _backBuffer, gc, rect.x, rect.y, w, h, 0, 360 * 64);
    XDrawArc(_display, _backBuffer, gc, rect.x, rect.y, w, h, 0, 360 * 64);
}

void PaintBuffer::drawImage(int x, int y)
{
    if (!_backBuffer || !_imagePixmap)
        return;
    XCopyArea(_display, _imagePixmap, _backBuffer, static_cast<GC>(_gc), 0, 0, static_cast<unsigned>(_imageWidth),
              static_cast<unsigned>(_imageHeight), x, y);
}

void PaintBuffer::drawText(const std::string& utf8, int x, const Rect& box, Rgb colour)
{
    if (!_draw || !_font || utf8.empty())
        return;
    XftFont* font = static_cast<XftFont*>(_font);
    // Cut at the box: narrow the clip for this one line.
    Region line = XCreateRegion();
    XRectangle r = xRectangle(box);
    XUnionRectWithRegion(&r, line, line);
    if (_clip)
        XIntersectRegion(regionOf(_clip), line, line);
    XftDrawSetClip(static_cast<XftDraw*>(_draw), line);

    XRenderColor value;
    value.red = static_cast<unsigned short>(colour.r * 257);
    value.green = static_cast<unsigned short>(colour.g * 257);
    value.blue = static_cast<unsigned short>(colour.b * 257);
    value.alpha = 0xFFFF;
    XftColor xftColour;
    if (XftColorAllocValue(_display, static_cast<Visual*>(_visual), _colormap, &value, &xftColour))
    {
        const int baseline = box.y + (box.height - (font->ascent + font->descent)) / 2 + font->ascent;
        XftDrawStringUtf8(static_cast<XftDraw*>(_draw), &xftColour, font, x, baseline,
                          reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
        XftColorFree(_display, static_cast<Visual*>(_visual), _colormap, &xftColour);
    }
    XftDrawSetClip(static_cast<XftDraw*>(_draw), _clip ? regionOf(_clip) : nullptr);
    XDestroyRegion(line);
}

void PaintBuffer::copyToWindow(const DamageRegion& region)
{
    if (!_backBuffer)
        return;
    clipTo(region);
    XCopyArea(_display, _backBuffer, _window, static_cast<GC>(_gc), 0, 0, static_cast<unsigned>(_width),
              static_cast<unsigned>(_height), 0, 0);
    XFlush(_display);
}

} // namespace x11
} // namespace quv
