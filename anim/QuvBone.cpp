#include "anim/QuvBone.h"

#include "anim/QuvAvatar.h"
#include "core/QuvGlobalState.h"

namespace {

int linkMode(int mode) { return mode == 0 ? 7 : mode; }

// The bone's change goes to the cluster handler first; whether to apply it here.
bool tellCluster(const QuvAvatar& avatar, int index, int channel, int mode, float x, float y, float z, float w)
{
    return QuvGlobalState::get().forwardToCluster(
        QuvClusterTransformRecord{4, avatar.GetID() * 256 + index, channel, mode, {x, y, z, w}});
}

} // namespace

bool QuvBone::getPosition(float* out, int mode)
{
    if (!_avatar)
        return false;
    _avatar->getBoneTranslation(_index, out, linkMode(mode));
    return true;
}

bool QuvBone::getOrientation(float* out, int mode)
{
    if (!_avatar)
        return false;
    _avatar->getBoneQuat(_index, out, linkMode(mode));
    return true;
}

void QuvBone::setPosition(float x, float y, float z, int mode)
{
    mode = linkMode(mode);
    if (_avatar && tellCluster(*_avatar, _index, 0, mode, x, y, z, 0.0f))
        _avatar->setBoneTranslation(_index, x, y, z, mode);
}

void QuvBone::setOrientation(float x, float y, float z, float w, int mode)
{
    mode = linkMode(mode);
    if (_avatar && tellCluster(*_avatar, _index, 1, mode, x, y, z, w))
        _avatar->setBoneRotation(_index, x, y, z, w, mode);
}
