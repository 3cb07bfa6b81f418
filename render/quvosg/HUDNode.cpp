#include "render/quvosg/HUDNode.h"

#include <osg/Geode>
#include <osgUtil/CullVisitor>

namespace quvosg {

namespace {

bool depthTested(const osg::StateSet* stateSet)
{
    return stateSet && (stateSet->getMode(GL_DEPTH_TEST) & osg::StateAttribute::ON);
}

} // namespace

HUDNode::HUDNode()
{
    setInheritanceMask((getInheritanceMask() & ~(COMPUTE_NEAR_FAR_MODE | CULLING_MODE)) | CULL_MASK |
                       CULL_MASK_LEFT | CULL_MASK_RIGHT);
    setComputeNearFarMode(COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
    setReferenceFrame(ABSOLUTE_RF);
    setViewMatrix(osg::Matrixd::identity());
    setClearMask(baseClearMask);
    setRenderOrder(POST_RENDER, 0);
    osg::StateSet* stateSet = getOrCreateStateSet();
    stateSet->setMode(GL_FOG, osg::StateAttribute::OFF);
    stateSet->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    stateSet->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
}

HUDNode::HUDNode(const HUDNode& other, const osg::CopyOp& copyop)
    : osg::Camera(other, copyop), baseClearMask(other.baseClearMask)
{
}

HUDNode::~HUDNode() = default;

void HUDNode::accept(osg::NodeVisitor& visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor.asCullVisitor();
    if (!cullVisitor || !visitor.validNodeMask(*this))
    {
        osg::Camera::accept(visitor);
        return;
    }
    if (getNumChildren() == 0 && !checkCallback)
        return;
    HUDCheckActiveVisitor check;
    check.setTraversalMask(cullVisitor->getTraversalMask());
    if (checkCallback)
        (*checkCallback)(this, &check);
    else
    {
        for (unsigned int i = 0; i < getNumChildren(); ++i)
            getChild(i)->accept(check);
    }
    if (!check.hasDrawables && !check.hasCamera)
        return;
    setClearMask(baseClearMask | (check.usesDepthTest ? GL_DEPTH_BUFFER_BIT : 0));
    osg::Camera::accept(visitor);
}

} // namespace quvosg

HUDCheckActiveVisitor::HUDCheckActiveVisitor() : osg::NodeVisitor(TRAVERSE_ACTIVE_CHILDREN)
{
}

void HUDCheckActiveVisitor::apply(osg::Node& node)
{
    if (!usesDepthTest && quvosg::depthTested(node.getStateSet()))
        usesDepthTest = true;
    traverse(node);
}

void HUDCheckActiveVisitor::apply(osg::Geode& geode)
{
    if (geode.getNumDrawables() > 0)
        hasDrawables = true;
    if (!usesDepthTest)
    {
        usesDepthTest = quvosg::depthTested(geode.getStateSet());
        for (unsigned int i = 0; !usesDepthTest && i < geode.getNumDrawables(); ++i)
            usesDepthTest = quvosg::depthTested(geode.getDrawable(i)->getStateSet());
    }
    traverse(geode);
}

void HUDCheckActiveVisitor::apply(osg::Camera&)
{
    hasCamera = true;
}
