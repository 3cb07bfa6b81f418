#include "core/QuvDpiScaler.h"

#include "platform/x11/ResourceDatabase.h"

#include <cstdint>
#include <cstdlib>

namespace {

// n * numerator / denominator in 64 bits, rounded half away from zero.
int mulDiv(int n, int numerator, int denominator)
{
    const std::int64_t product = static_cast<std::int64_t>(n) * numerator;
    const std::int64_t half = denominator / 2;
    const std::int64_t rounded = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(rounded);
}

} // namespace

void QuvDpiScaler::query()
{
    if (_queried)
        return;
    _queried = true;
    if (const int dpi = quv::x11::xftDpi(quv::x11::display()))
        _horizontal = _vertical = dpi;
}

int QuvDpiScaler::scaleX(int n) { return mulDiv(n, horizontal(), 96); }

int QuvDpiScaler::scaleY(int n) { return mulDiv(n, vertical(), 96); }

float QuvDpiScaler::getScale() { return static_cast<float>(vertical()) / 96.0f; }

int QuvDpiScaler::horizontal()
{
    query();
    return _horizontal;
}

int QuvDpiScaler::vertical()
{
    query();
    return _vertical;
}

void QuvDpiScaler::set(int horizontalDpi, int verticalDpi)
{
    _queried = true;
    _horizontal = horizontalDpi;
    _vertical = verticalDpi;
}
