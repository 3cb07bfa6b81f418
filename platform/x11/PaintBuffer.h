#pragma once
// Painting a window the way a Windows paint handler does, on the connection
// of the thread that owns the window: DamageRegion gathers the invalidated
// area, PaintBuffer paints into an off-screen copy of the client area (solid
// rectangles and ellipses with Xlib, one true-colour image, single-line Xft
// text) and copies the painted part into the window.
//
// Both belong to one thread: the connection is that thread's.

#include "platform/text/FontConfiguration.h"
#include "platform/win/WinTypes.h"
#include "platform/x11/WindowProperties.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quv {
namespace x11 {

// Makes Xft free a font of the connection as soon as it is closed (instead
// of keeping it, with fontconfig's caches, until the connection closes).
void closeFontsAtOnce(Display* display);

// Gives back what closeFontsAtOnce left with a connection that stays open
// after its last font has closed (the shared one): Xft would keep it until
// the connection closes, which the shared one never does, and in a form the
// leak check cannot follow. The next font opened on the connection must call
// closeFontsAtOnce again.
void forgetFontDefaults(Display* display);

// A colour of 8 bits per channel.
struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
};

// The area that waits for a repaint (an Xlib region).
class DamageRegion
{
public:
    // Empty.
    DamageRegion();
    ~DamageRegion();
    DamageRegion(DamageRegion&& other) noexcept;
    DamageRegion& operator=(DamageRegion&& other) noexcept;
    DamageRegion(const DamageRegion&) = delete;
    DamageRegion& operator=(const DamageRegion&) = delete;

    // Adds the rectangle; empty rectangles add nothing.
    void add(const Rect& rect);
    // Whether nothing is waiting.
    bool empty() const;
    // Takes the gathered area out, leaving this one empty.
    DamageRegion take();
    // The Xlib region (never null).
    void* native() const { return _region; }

private:
    void* _region;
};

class PaintBuffer
{
public:
    // A buffer for the window, made on first use at the window's client size;
    // nothing is drawn while the window does not exist.
    PaintBuffer(Display* display, win::HWND window);
    // Frees the server's and Xft's objects on the connection.
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    // Forgets the connection without a request on it (its thread is gone, or
    // going): the server frees the objects with the connection.
    void abandon() { _display = nullptr; }

    // The client size as the server reports it; false when the window is gone.
    bool clientSize(int& width, int& height) const;
    // Makes the off-screen copy at the client size unless it exists; false
    // when it cannot be made.
    bool ensureBackBuffer();
    // Forgets the off-screen copy (the client size changed).
    void dropBackBuffer();

    // Keeps the pixels (rows top first, 3 bytes each, RGB) as the image;
    // false when the sizes do not match the data.
    bool setImage(const std::vector<std::uint8_t>& rgb, int width, int height);
    bool hasImage() const { return _imagePixmap != 0; }
    // Opens the Xft font of the fontconfig pattern once; false when none matches.
    bool openFont(const std::string& pattern);
    bool hasFont() const { return _font != nullptr; }
    // Closes the font (opened again by the next openFont).
    void closeFont();
    // The advance of the text in the font; 0 without a font.
    int textWidth(const std::string& utf8) const;
    // The font's ascent plus descent; 0 without a font.
    int fontHeight() const;

    // Drawing goes only where the region (and the rectangle, when one is
    // given) lets it.
    void clipTo(const DamageRegion& region);
    void clipTo(const DamageRegion& region, const Rect& rect);
    void fillRect(const Rect& rect, Rgb colour);
    // A filled and outlined ellipse inside the rectangle (right and bottom excluded).
    void fillEllipse(const Rect& rect, Rgb colour);
    // The image with its top-left corner at the point.
    void drawImage(int x, int y);
    // One line, vertically centred in the box, cut at its edges, no antialias
    // tricks beyond Xft's own.
    void drawText(const std::string& utf8, const Rect& box, Rgb colour) { drawText(utf8, box.x, box, colour); }
    // The same with the text starting at x, which may lie left of the box (scrolled text).
    void drawText(const std::string& utf8, int x, const Rect& box, Rgb colour);
    // Copies the region of the off-screen copy into the window and flushes.
    void copyToWindow(const DamageRegion& region);

private:
    unsigned long pixelOf(Rgb colour) const;
    void applyClip(void* region);

    Display* _display;
    win::HWND _window;
    void* _visual = nullptr;
    unsigned long _colormap = 0;
    int _depth = 0;
    void* _gc = nullptr;
    unsigned long _backBuffer = 0;
    int _width = 0, _height = 0;
    void* _draw = nullptr; // XftDraw on the back buffer
    void* _font = nullptr; // XftFont
    std::unique_ptr<text::FontConfigurationUse> _fontUse; // held while _font is open
    unsigned long _imagePixmap = 0;
    int _imageWidth = 0, _imageHeight = 0;
    void* _clip = nullptr; // the current clip region (owned)
};

} // namespace x11
} // namespace quv
