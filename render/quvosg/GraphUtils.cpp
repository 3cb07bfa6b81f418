#include "render/quvosg/GraphUtils.h"

#include <osg/FrontFace>
#include <osg/GL>
#include <osg/Group>
#include <osg/Light>
#include <osg/State>
#include <osg/StateSet>
#include <osgUtil/CullVisitor>
#include <osgUtil/StateGraph>

#include <vector>

namespace quvosg {

void copyNodeProperties(const osg::Node* from, osg::Node* to)
{
    if (!from || !to)
        return;
    to->setName(from->getName());
    to->setNodeMask(from->getNodeMask());
    to->setCullingActive(from->getCullingActive());
    to->setCullCallback(const_cast<osg::Callback*>(from->getCullCallback()));
    to->setUpdateCallback(const_cast<osg::Callback*>(from->getUpdateCallback()));
    to->setEventCallback(const_cast<osg::Callback*>(from->getEventCallback()));
    to->setComputeBoundingSphereCallback(
        const_cast<osg::Node::ComputeBoundingSphereCallback*>(from->getComputeBoundingSphereCallback()));
    to->setInitialBound(from->getInitialBound());
    to->setStateSet(const_cast<osg::StateSet*>(from->getStateSet()));
    to->setUserDataContainer(const_cast<osg::UserDataContainer*>(from->getUserDataContainer()));
    to->dirtyBound();
}

void addMissingStateSetEntries(osg::StateSet& to, const osg::StateSet& from)
{
    for (const auto& mode : from.getModeList())
        if (!to.getModeList().count(mode.first))
            to.setMode(mode.first, mode.second);
    for (const auto& entry : from.getAttributeList())
        if (!to.getAttributeList().count(entry.first))
            to.setAttribute(entry.second.first.get(), entry.second.second);
    const osg::StateSet::TextureModeList& textureModes = from.getTextureModeList();
    for (unsigned unit = 0; unit < textureModes.size(); ++unit)
        for (const auto& mode : textureModes[unit])
            if (unit >= to.getTextureModeList().size() || !to.getTextureModeList()[unit].count(mode.first))
                to.setTextureMode(unit, mode.first, mode.second);
    const osg::StateSet::TextureAttributeList& textureAttributes = from.getTextureAttributeList();
    for (unsigned unit = 0; unit < textureAttributes.size(); ++unit)
        for (const auto& entry : textureAttributes[unit])
            if (unit >= to.getTextureAttributeList().size() || !to.getTextureAttributeList()[unit].count(entry.first))
                to.setTextureAttribute(unit, entry.second.first.get(), entry.second.second);
    for (const auto& uniform : from.getUniformList())
        if (!to.getUniformList().count(uniform.first))
            to.addUniform(uniform.second.first.get(), uniform.second.second);
    for (const auto& define : from.getDefineList())
        if (!to.getDefineList().count(define.first))
            to.setDefine(define.first, define.second.first, define.second.second);
}

void removeFromParents(osg::Node* node)
{
    if (!node)
        return;
    osg::ref_ptr<osg::Node> held = node;
    const osg::Node::ParentList parents = node->getParents();
    for (osg::Group* parent : parents)
        parent->removeChild(node);
}

void removeCullCallbacks(osg::Node& node, const std::function<bool(osg::Callback&)>& test)
{
    std::vector<osg::ref_ptr<osg::Callback>> found;
    for (osg::Callback* callback = node.getCullCallback(); callback; callback = callback->getNestedCallback())
        if (test(*callback))
            found.emplace_back(callback);
    for (const auto& callback : found)
        node.removeCullCallback(callback.get());
}

void replaceGroup(osg::Group* oldGroup, osg::Group* newGroup)
{
    if (!oldGroup || !newGroup)
        return;
    osg::ref_ptr<osg::Group> held = oldGroup;
    newGroup->removeChildren(0, newGroup->getNumChildren());
    for (unsigned int i = 0; i < oldGroup->getNumChildren(); ++i)
        newGroup->addChild(oldGroup->getChild(i));
    oldGroup->removeChildren(0, oldGroup->getNumChildren());
    const osg::Node::ParentList parents = oldGroup->getParents();
    for (osg::Group* parent : parents)
        parent->replaceChild(oldGroup, newGroup);
}

osg::StateSet* cullRootStateSet(osg::NodeVisitor* visitor)
{
    auto* cull = visitor && visitor->getVisitorType() == osg::NodeVisitor::CULL_VISITOR
                     ? dynamic_cast<osgUtil::CullVisitor*>(visitor)
                     : nullptr;
    osgUtil::StateGraph* root = cull ? cull->getRootStateGraph() : nullptr;
    if (!root)
        return nullptr;
    if (!root->getStateSet())
        root->setStateSet(new osg::StateSet);
    // The library holds it as const, though the traversal owns it.
    return const_cast<osg::StateSet*>(root->getStateSet());
}

int getLightType(const osg::Light* light)
{
    if (light->getPosition().w() == 0.0f)
        return 0;
    return light->getSpotCutoff() >= 180.0f ? 2 : 1;
}

bool isBackFaceHit(const osgUtil::LineSegmentIntersector::Intersection& intersection, const osg::Vec3d& direction)
{
    osg::ref_ptr<osg::StateSet> merged = new osg::StateSet;
    for (osg::Node* node : intersection.nodePath)
    {
        if (node && node->getStateSet())
            merged->merge(*node->getStateSet());
    }
    if (intersection.drawable.valid() && intersection.drawable->getStateSet())
        merged->merge(*intersection.drawable->getStateSet());
    if (!(merged->getMode(GL_CULL_FACE) & osg::StateAttribute::ON))
        return false;
    auto* frontFace = dynamic_cast<const osg::FrontFace*>(merged->getAttribute(osg::StateAttribute::FRONTFACE));
    const double sign = frontFace && frontFace->getMode() == osg::FrontFace::CLOCKWISE ? -1.0 : 1.0;
    osg::Vec3d normal = intersection.getWorldIntersectNormal();
    if (normal.length() > 0.0)
        normal.normalize();
    return (normal * direction) * sign > 0.0;
}

void resetTextureMatrices(osg::State& state)
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    const unsigned int active = state.getActiveTextureUnit();
    glMatrixMode(GL_TEXTURE);
    for (GLint unit = 0; unit < units; ++unit)
    {
        state.setActiveTextureUnit(static_cast<unsigned int>(unit));
        glLoadIdentity();
    }
    state.setActiveTextureUnit(active);
    glMatrixMode(GL_MODELVIEW);
}

} // namespace quvosg
