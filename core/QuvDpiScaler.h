#pragma once
// QuvDpiScaler: the screen's dots per inch and the scaling of pixel measures
// laid out for 96. The DPI is read once, when first needed, from the X
// resource database (Xft.dpi, the same for both axes); 96 x 96 until then
// and when there is no display or no such value.

class QuvDpiScaler
{
public:
    // n * horizontal DPI / 96, rounded half away from zero.
    int scaleX(int n);
    // n * vertical DPI / 96, rounded likewise.
    int scaleY(int n);
    // Vertical DPI / 96.
    float getScale();
    // The DPI, read on first use.
    int horizontal();
    int vertical();
    // Sets both values as if read (tests; the next reads answer them).
    void set(int horizontalDpi, int verticalDpi);

private:
    void query();

    bool _queried = false;
    int _horizontal = 96;
    int _vertical = 96;
};
