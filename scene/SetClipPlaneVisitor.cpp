#include "scene/SetClipPlaneVisitor.h"

#include "render/quvosg/GraphUtils.h"
#include "scene/QuvaneClipPlaneCallback.h"

#include <osg/ClipPlane>
#include <osg/Drawable>
#include <osg/StateSet>

#include <vector>

SetClipPlaneVisitor::SetClipPlaneVisitor(const std::string& name, unsigned options, QuvaneClipPlane* newPlane,
                                         int number)
    : NamedNodeVisitor(name, options), plane(newPlane), planeNumber(number)
{
}

void SetClipPlaneVisitor::clearStateSet(osg::StateSet* stateSet) const
{
    if (!stateSet)
        return;
    if (planeNumber >= 0)
    {
        stateSet->removeAttribute(osg::StateAttribute::CLIPPLANE, static_cast<unsigned>(planeNumber));
        return;
    }
    // Found through the attributes, not the list's keys: the engine's own
    // attribute types lie outside the scene graph's enumeration.
    std::vector<osg::ref_ptr<osg::StateAttribute>> planes;
    for (const auto& entry : stateSet->getAttributeList())
        if (dynamic_cast<const osg::ClipPlane*>(entry.second.first.get()))
            planes.push_back(entry.second.first);
    for (const auto& plane : planes)
        stateSet->removeAttribute(plane.get());
}

void SetClipPlaneVisitor::removeCallbacks(osg::Node& node) const
{
    quvosg::removeCullCallbacks(node, [this](osg::Callback& callback) {
        auto* clip = dynamic_cast<QuvaneClipPlaneCallback*>(&callback);
        return clip && (planeNumber < 0 || clip->getPlaneNumber() == planeNumber);
    });
}

bool SetClipPlaneVisitor::handleNode(osg::Node& node)
{
    clearStateSet(node.getStateSet());
    removeCallbacks(node);
    return false;
}

bool SetClipPlaneVisitor::handleDrawable(osg::Drawable& drawable)
{
    clearStateSet(drawable.getStateSet());
    return false;
}

void SetClipPlaneVisitor::fallbackNode(osg::Node& node)
{
    if (!plane)
        return;
    removeCallbacks(node);
    const int value = overrideValue | osg::StateAttribute::ON;
    if (plane->referenceFrame == 1)
        node.addCullCallback(new QuvaneClipPlaneCallback(planeNumber, plane->getClipPlane(), value));
    else
        node.getOrCreateStateSet()->setAttributeAndModes(plane.get(), value);
}

void SetClipPlaneVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    if (plane)
        drawable.getOrCreateStateSet()->setAttributeAndModes(plane.get(), overrideValue | osg::StateAttribute::ON);
}
