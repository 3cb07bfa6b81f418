#pragma once
// QuvBone: the linkable of one bone of an avatar (linkable type 5, position
// and orientation both ways). Its id is the combined id avatar node id *
// 256 + bone index, given when the facade first resolves it.
// Stand-in: bones do not drive a skeleton yet; a handle keeps what is set on it and answers that.

#include "core/Linkable.h"

class QuvBone : public quv::Linkable
{
public:
    // The handle of the bone index, at the origin with no rotation.
    explicit QuvBone(int index) : _index(index) {}

    // The bone index within its avatar.
    int getIndex() const { return _index; }

    // 5.
    int getLinkableType() const override { return 5; }
    // 3: position and orientation.
    int getSourceType() const override { return 3; }
    int getDestType() const override { return 3; }
    // The position last set; true.
    bool getPosition(float* out, int mode) override;
    void setPosition(float x, float y, float z, int mode) override;
    // The orientation last set; true.
    bool getOrientation(float* out, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;

protected:
    ~QuvBone() override = default;

private:
    int _index;
    float _position[3] = {0.0f, 0.0f, 0.0f};
    float _orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
