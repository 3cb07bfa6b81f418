#include "core/QuvMousePointer.h"

#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quvmouse {

namespace {

const char* const kMouseKey = "HKEY_CURRENT_USER\\Control Panel\\Mouse";

// The default Windows pointer curve: speed (X) to pointer speed (Y).
const float kCurveX[5] = {0.0f, 0.43f, 1.25f, 3.86f, 40.0f};
const float kCurveY[5] = {0.0f, 1.37f, 5.30f, 24.30f, 568.0f};

// Constant multipliers for speed indices -5 to 5.
const float kSpeedMultipliers[11] = {
    1.0f / 32, 1.0f / 16, 1.0f / 4, 1.0f / 2, 3.0f / 4, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f};

// The system reads these values into fixed buffers (two characters for the
// sensitivity, one for the speed) and treats a longer value as unreadable.
const std::string::size_type kSensitivityChars = 2;
const std::string::size_type kSpeedChars = 1;

// The count of the points X[1..3] not greater than the speed.
int segmentOf(float speed)
{
    int segment = 0;
    for (int i = 1; i <= 3; ++i)
        if (kCurveX[i] <= speed)
            ++segment;
    return segment;
}

// The gain of the curve's straight line of the segment at the speed (> 0).
float curveGain(float speed, int segment)
{
    float slope = (kCurveY[segment + 1] - kCurveY[segment]) /
                  (kCurveX[segment + 1] - kCurveX[segment]);
    return (kCurveY[segment] + slope * (speed - kCurveX[segment])) / speed;
}

} // namespace

Pointer* createPointer()
{
    return new WindowsPointer(SystemKind::Other);
}

WindowsPointer::WindowsPointer(SystemKind kind) : _systemKind(kind)
{
    readSettings();
}

void WindowsPointer::readSettings()
{
    auto& store = quv::registry::RegistryStore::get();
    std::string sensitivity = store.getValue(kMouseKey, "MouseSensitivity", "10");
    if (sensitivity.size() <= kSensitivityChars)
        _sensitivity = static_cast<float>(std::atoi(sensitivity.c_str()));
    std::string speed = store.getValue(kMouseKey, "MouseSpeed", "1");
    _enhanced = speed.size() > kSpeedChars || std::atoi(speed.c_str()) == 1;
    if (_sensitivity == 1.0f)
        _speedIndex = -5;
    else
        _speedIndex = std::clamp(static_cast<int>((_sensitivity - 10.0f) / 2.0f), -5, 5);
}

void WindowsPointer::reset()
{
    _segment = 0;
    _lastDx = _lastDy = 0;
    _remainderX = _remainderY = 0.0f;
    _gain = 0.0f;
}

void WindowsPointer::move(int dx, int dy, int& x, int& y)
{
    if (_enhanced)
        moveAccelerated(dx, dy, x, y);
    else
        moveConstant(dx, dy, x, y);
}

void WindowsPointer::moveAccelerated(int dx, int dy, int& x, int& y)
{
    resetRemainder(dx, _lastDx, _remainderX);
    resetRemainder(dy, _lastDy, _remainderY);
    const bool other = _systemKind == SystemKind::Other;
    const float k = other ? 0.64f : 0.625f;
    const float scale = _sensitivity / 10.0f * k / 3.5f;

    const float ax = static_cast<float>(std::abs(dx));
    const float ay = static_cast<float>(std::abs(dy));
    const float speed = (std::max(ax, ay) + std::min(ax, ay) / 2.0f) / 3.5f;
    int segment = 0;
    float curve = 0.0f;
    if (speed != 0.0f)
    {
        segment = segmentOf(speed);
        curve = curveGain(speed, segment);
    }
    _gain = scale * curve;
    // Entering a steeper segment averages with the previous one, so a sudden
    // jump in speed does not jump the pointer.
    if (segment > _segment)
        _gain = (scale * curveGain(speed, _segment) + _gain) / 2.0f;
    _segment = segment;

    x = applyGain(dx, _gain, _remainderX, !other);
    y = applyGain(dy, _gain, _remainderY, !other);
}

void WindowsPointer::moveConstant(int dx, int dy, int& x, int& y)
{
    if (_sensitivity == 10.0f)
    {
        x = dx;
        y = dy;
        return;
    }
    const float multiplier = kSpeedMultipliers[_speedIndex + 5];
    x = applyGain(dx, multiplier, _remainderX, false);
    y = applyGain(dy, multiplier, _remainderY, false);
}

void WindowsPointer::resetRemainder(int d, int& last, float& remainder) const
{
    switch (_systemKind)
    {
    case SystemKind::XP:
        if (d == 0 || (d > 0) != (last > 0))
            remainder = 0.0f;
        last = d;
        break;
    case SystemKind::Vista:
        if (d != 0)
        {
            if ((d > 0) != (last > 0))
                remainder = 0.0f;
            last = d;
        }
        break;
    case SystemKind::Other:
        break;
    }
}

int WindowsPointer::applyGain(int d, float gain, float& remainder, bool floorRounding) const
{
    const float wanted = static_cast<float>(d) * gain + remainder;
    const float whole = floorRounding ? std::floor(wanted) : std::trunc(wanted);
    remainder = wanted - whole;
    return static_cast<int>(whole);
}

} // namespace quvmouse
