#include "extensions/openvr/ParvexData.h"
#include "extensions/openvr/ParvexTracker.h"

#include <algorithm>

namespace {

// Engine button i: the bit of the pressed word (or, for the trackpad touch, the touched word).
struct ButtonBit
{
    bool touched;
    int bit;
};
constexpr ButtonBit kButtons[5] = {{false, 1}, {false, 2}, {false, 33}, {false, 32}, {true, 32}};

constexpr unsigned short kLongestPulse = 3900;

std::uint32_t buttonMask(const quvvr::VRControllerState_t& state)
{
    std::uint32_t mask = 0;
    for (int i = 0; i < 5; ++i)
    {
        const std::uint64_t word = kButtons[i].touched ? state.buttonTouched : state.buttonPressed;
        if (word & (std::uint64_t(1) << kButtons[i].bit))
            mask |= 1u << i;
    }
    return mask;
}

} // namespace

void ParvexController::update(const quv::Event&)
{
    quvvr::VRControllerState_t fresh{};
    if (!_system->GetControllerState(_deviceIndex, &fresh))
        return;
    _state = fresh;
    const std::uint32_t before = _buttonMask;
    _buttonMask = buttonMask(fresh);
    reportButtons(before, _buttonMask);
}

void ParvexController::reportButtons(std::uint32_t before, std::uint32_t now)
{
    if (!_callback)
        return;
    for (int i = 0; i < getButtonCount(); ++i)
    {
        const std::uint32_t bit = 1u << i;
        const int sensorAndButton[2] = {GetID(), i};
        if ((now & bit) && !(before & bit))
            _callback->buttonDown(sensorAndButton);
        else if (!(now & bit) && (before & bit))
            _callback->buttonUp(sensorAndButton);
    }
}

int ParvexController::getButtonState(int button) const
{
    if (button < 0)
        return 0;
    return static_cast<int>((_buttonMask >> (button % 32)) & 1u);
}

void ParvexController::command(quv::Data& data)
{
    switch (parvexdata::command(data))
    {
    case 100:
        parvexdata::setResult(data, PyFloat_FromDouble(_state.axis[1].x));
        break;
    case 101:
        parvexdata::setResult(data, parvexdata::floatList({_state.axis[0].x, _state.axis[0].y}));
        break;
    case 102:
    {
        // A duration not above 0 (negative, NaN or too short) sends no pulse.
        const int microseconds = parvexdata::truncated(static_cast<double>(parvexdata::x(data)) * 1000000.0);
        if (microseconds > 0)
            _system->TriggerHapticPulse(_deviceIndex, 0,
                                        static_cast<unsigned short>(std::min<int>(microseconds, kLongestPulse)));
        break;
    }
    default:
        ParvexTracker::command(data);
    }
}
