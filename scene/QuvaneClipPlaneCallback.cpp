#include "scene/QuvaneClipPlaneCallback.h"

#include "scene/QuvaneClipPlane.h"

#include <osg/FrameStamp>
#include <osgUtil/CullVisitor>

QuvaneClipPlaneCallback::QuvaneClipPlaneCallback() : _value(osg::StateAttribute::ON) {}

QuvaneClipPlaneCallback::QuvaneClipPlaneCallback(int planeNumber, const osg::Vec4d& plane, int value)
    : _plane(plane), _planeNumber(planeNumber), _value(value)
{
}

QuvaneClipPlaneCallback::QuvaneClipPlaneCallback(const QuvaneClipPlaneCallback& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osg::NodeCallback(other, copyop),
      _plane(other._plane), _planeNumber(other._planeNumber), _value(other._value)
{
}

osg::StateSet* QuvaneClipPlaneCallback::nextStateSet(unsigned frameNumber)
{
    if (static_cast<int>(frameNumber) != _lastFrame)
    {
        _lastFrame = static_cast<int>(frameNumber);
        _next = 0;
    }
    if (_next >= _stateSets.size())
        _stateSets.push_back(new osg::StateSet);
    return _stateSets[_next++].get();
}

void QuvaneClipPlaneCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    auto* cull = visitor->getVisitorType() == osg::NodeVisitor::CULL_VISITOR
                     ? dynamic_cast<osgUtil::CullVisitor*>(visitor)
                     : nullptr;
    if (!cull)
    {
        traverse(node, visitor);
        return;
    }
    const osg::FrameStamp* stamp = cull->getFrameStamp();
    osg::StateSet* stateSet = nextStateSet(stamp ? stamp->getFrameNumber() : 0u);
    auto* plane = dynamic_cast<QuvaneClipPlane*>(
        stateSet->getAttribute(osg::StateAttribute::CLIPPLANE, static_cast<unsigned>(_planeNumber)));
    if (!plane)
    {
        plane = new QuvaneClipPlane(static_cast<unsigned>(_planeNumber), _plane[0], _plane[1], _plane[2],
                                    _plane[3], 1);
        stateSet->setAttributeAndModes(plane, static_cast<osg::StateAttribute::OverrideValue>(_value));
    }
    plane->referenceFrame = 1;
    plane->fixedMatrix = *cull->getModelViewMatrix();
    plane->useFixedMatrix = true;
    cull->pushStateSet(stateSet);
    traverse(node, visitor);
    cull->popStateSet();
}
