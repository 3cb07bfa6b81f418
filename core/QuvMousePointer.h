#pragma once
// quvmouse::Pointer: turns raw relative mouse motion into pointer motion the
// way the desktop's own pointer would move, so a captured cursor feels like
// the desktop cursor.
//
// quvmouse::WindowsPointer reproduces the Windows pointer ballistics from the
// current user's mouse settings (registry key
// "HKEY_CURRENT_USER\Control Panel\Mouse"): the acceleration curve when the
// user enhances pointer precision ("MouseSpeed" 1), else constant speed
// multipliers. The settings are read once, at construction.

#include "core/Referenced.h"

namespace quvmouse {

class Pointer : public quv::Referenced
{
public:
    // Forgets the motion history.
    virtual void reset() = 0;
    // The pointer motion (x, y) for one raw motion (dx, dy).
    virtual void move(int dx, int dy, int& x, int& y) = 0;
};

// A new pointer for the current user's mouse settings.
Pointer* createPointer();

// The system whose variant of the ballistics a WindowsPointer reproduces; they
// differ in when the sub-count remainders are dropped and how they round.
enum class SystemKind
{
    XP,
    Vista,
    Other
};

class WindowsPointer : public Pointer
{
public:
    // Reads the settings; without them: sensitivity 10, acceleration on, speed index 0.
    explicit WindowsPointer(SystemKind kind);

    // Segment 0, last motion 0, remainders 0, gain 0.
    void reset() override;
    // The pointer motion for one raw motion; updates the motion history.
    void move(int dx, int dy, int& x, int& y) override;

    // The variant reproduced.
    SystemKind systemKind() const { return _systemKind; }
    // True when acceleration (the curve) is on.
    bool enhanced() const { return _enhanced; }
    // The user's pointer sensitivity; 10 is the neutral setting.
    float sensitivity() const { return _sensitivity; }
    // The constant multiplier's index, -5 to 5.
    int speedIndex() const { return _speedIndex; }
    // The curve segment (0 to 3) of the previous accelerated motion.
    int segment() const { return _segment; }
    // The gain applied to the previous accelerated motion.
    float gain() const { return _gain; }
    // The sub-count parts carried into the next motion.
    float remainderX() const { return _remainderX; }
    float remainderY() const { return _remainderY; }

private:
    void readSettings();
    void moveAccelerated(int dx, int dy, int& x, int& y);
    void moveConstant(int dx, int dy, int& x, int& y);
    // Drops the remainder of an axis where the variant asks for it.
    void resetRemainder(int d, int& last, float& remainder) const;
    // The motion of one axis with its remainder carried; rounds the variant's way.
    int applyGain(int d, float gain, float& remainder, bool floorRounding) const;

    SystemKind _systemKind;
    bool _enhanced = true;
    float _sensitivity = 10.0f;
    int _speedIndex = 0;
    int _segment = 0;
    int _lastDx = 0;
    int _lastDy = 0;
    float _remainderX = 0.0f;
    float _remainderY = 0.0f;
    float _gain = 0.0f;
};

} // namespace quvmouse
