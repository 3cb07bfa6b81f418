#pragma once
// QuvBone: the linkable of one bone of an avatar (linkable type 5, position
// and orientation both ways). Its id is the bone id, avatar node id * 256 +
// bone index, given when Linkable_Get first hands it out. The avatar keeps
// the handle; when the avatar goes, the handle loses it and from then on
// reads nothing (false) and sets nothing. A mode of 0 means 7 (the world
// frame with the parent's orientation). Main thread only.

#include "core/Linkable.h"

class QuvAvatar;

class QuvBone : public quv::Linkable
{
public:
    // The handle of the avatar's bone index.
    QuvBone(QuvAvatar* avatar, int index) : _index(index), _avatar(avatar) {}

    // 18.
    int GetObjectType() const override { return 18; }
    // The bone index within its avatar.
    int getIndex() const { return _index; }
    // The avatar; null once it is gone.
    QuvAvatar* getAvatar() const { return _avatar; }
    // Called by the avatar's destructor.
    void detachAvatar() { _avatar = nullptr; }

    // 5.
    int getLinkableType() const override { return 5; }
    // 3: position and orientation.
    int getSourceType() const override { return 3; }
    int getDestType() const override { return 3; }
    // The bone's translation or quaternion in the mode; false once the
    // avatar is gone.
    bool getPosition(float* out, int mode) override;
    bool getOrientation(float* out, int mode) override;
    // Tells an installed cluster handler first (kind 4); applies the change
    // unless only the cluster applies it. Nothing once the avatar is gone.
    void setPosition(float x, float y, float z, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;

protected:
    ~QuvBone() override = default;

private:
    int _index;
    QuvAvatar* _avatar;
};
