#include "scene/QuvCustomChild.h"

QuvCustomChild::QuvCustomChild() = default;

QuvCustomChild::~QuvCustomChild() = default;

int QuvCustomChild::GetType() const
{
    return 4;
}

QuvNode* QuvCustomChild::Clone()
{
    osg::ref_ptr<QuvCustomChild> clone = new QuvCustomChild;
    clone->_pluginId = _pluginId;
    shareContentWith(*clone, false);
    return clone.release();
}
