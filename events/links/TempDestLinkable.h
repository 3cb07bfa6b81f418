#pragma once
// TempDestLinkable: the stand-in destination a link writes while it is read
// as a linkable. It accepts every channel, keeps what it receives and
// remembers which channels came; its gets return false (type 7, source 0,
// destination 7).

#include "core/Linkable.h"

class TempDestLinkable : public quv::Linkable
{
public:
    // 7.
    int getLinkableType() const override { return 7; }
    // 7: every channel.
    int getDestType() const override { return 7; }
    // Each set stores its values and adds its channel bit to the received mask.
    void setPosition(float x, float y, float z, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;
    void setScale(float x, float y, float z, int mode) override;

    // The channels received since the last clear.
    int received() const { return _received; }
    // Forgets what was received.
    void clear() { _received = 0; }
    // The values last received.
    const float* position() const { return _position; }
    const float* orientation() const { return _orientation; }
    const float* scale() const { return _scale; }

private:
    int _received = 0;
    float _scale[3] = {1.0f, 1.0f, 1.0f};
    float _position[3] = {0.0f, 0.0f, 0.0f};
    float _orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
