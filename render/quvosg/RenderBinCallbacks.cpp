#include "render/quvosg/RenderBinCallbacks.h"

#include "render/quvosg/CullVisitorAccess.h"

#include <osgUtil/RenderBin>

namespace quvosg {

const char* const kVirtualRootBinName = "QuvaneVirtualRootBin";

namespace {

using Access = detail::CullVisitorAccess;

bool asksForNamedBin(const osg::StateSet* stateSet)
{
    return stateSet && stateSet->getRenderBinMode() != osg::StateSet::INHERIT_RENDERBIN_DETAILS &&
           !stateSet->getBinName().empty();
}

// The nearest enclosing bin named as the virtual root, from the top of the visitor's bin stack.
osgUtil::RenderBin* enclosingVirtualRoot(osgUtil::CullVisitor& cullVisitor)
{
    std::vector<osgUtil::RenderBin*>& stack = Access::renderBinStack(cullVisitor);
    for (auto bin = stack.rbegin(); bin != stack.rend(); ++bin)
    {
        if (*bin && (*bin)->getName() == kVirtualRootBinName)
            return *bin;
    }
    return nullptr;
}

} // namespace

void RenderBinRootCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor ? visitor->asCullVisitor() : nullptr;
    if (!cullVisitor)
    {
        traverse(node, visitor);
        return;
    }
    osgUtil::RenderBin* bin = cullVisitor->getCurrentRenderBin();
    bin->setName(kVirtualRootBinName);
    traverse(node, visitor);
    bin->setName("");
}

void RenderBinRootChildCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor ? visitor->asCullVisitor() : nullptr;
    if (!cullVisitor)
    {
        traverse(node, visitor);
        return;
    }
    osgUtil::RenderBin* saved = cullVisitor->getCurrentRenderBin();
    const osg::StateSet* stateSet = node->getStateSet();
    if (asksForNamedBin(stateSet) && Access::enclosingOverrideRenderBinDetails(*cullVisitor) == 0 &&
        saved->getName() != kVirtualRootBinName)
    {
        if (osgUtil::RenderBin* root = enclosingVirtualRoot(*cullVisitor))
            cullVisitor->setCurrentRenderBin(root->find_or_insert(stateSet->getBinNumber(), stateSet->getBinName()));
    }
    traverse(node, visitor);
    cullVisitor->setCurrentRenderBin(saved);
}

} // namespace quvosg
