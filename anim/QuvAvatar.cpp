#include "anim/QuvAvatar.h"

#include <algorithm>

QuvAvatar::QuvAvatar(int boneCount) : _bones(static_cast<std::size_t>(std::max(boneCount, 0))) {}

QuvAvatar::~QuvAvatar() = default;

QuvBone* QuvAvatar::getBoneHandle(int index)
{
    if (index < 0 || index >= getBoneCount())
        return nullptr;
    osg::ref_ptr<QuvBone>& handle = _bones[static_cast<std::size_t>(index)];
    if (!handle)
        handle = new QuvBone(index);
    return handle.get();
}

void QuvAvatar::getBoneHandles(std::vector<osg::ref_ptr<QuvBone>>& handles) const
{
    for (const auto& handle : _bones)
        if (handle)
            handles.push_back(handle);
}
