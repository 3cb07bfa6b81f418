#include "effects/builtin/ApplyLightEffectCallback.h"

#include "effects/builtin/ShadowTechnique.h"
#include "render/quvosg/GraphUtils.h"
#include "render/quvosg/NamedUserData.h"

#include <osg/State>
#include <osg/StateSet>
#include <osgUtil/CullVisitor>

namespace quvfx {

namespace {

// The first node of the path, from the root, that is tagged as shadow root; null when none is.
osg::Node* findShadowRoot(const osg::NodePath& path)
{
    for (osg::Node* node : path)
        if (quvosg::hasNamedUserDataContainer(node, "quvfx.shadow_root"))
            return node;
    return nullptr;
}

} // namespace

ApplyLightEffectCallback::ApplyLightEffectCallback(int lightNumber) : _lightNumber(lightNumber) {}

ApplyLightEffectCallback::~ApplyLightEffectCallback() = default;

void ApplyLightEffectCallback::setTechnique(quvshadow::Technique* technique)
{
    _technique = technique;
}

void ApplyLightEffectCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor ? visitor->asCullVisitor() : nullptr;
    if (!visitor || visitor->getVisitorType() != osg::NodeVisitor::CULL_VISITOR ||
        quvshadow::isInShadowPass(cullVisitor))
    {
        traverse(node, visitor);
        return;
    }
    osg::StateSet* stateSet = quvosg::cullRootStateSet(visitor);
    const auto mode = static_cast<osg::StateAttribute::GLMode>(GL_LIGHT0 + _lightNumber);
    if (!_enabled)
    {
        // Whichever light of the number is culled first, a shining one's ON wins.
        if (stateSet && !stateSet->getModeList().count(mode))
            stateSet->setMode(mode, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
        traverse(node, visitor);
        return;
    }
    if (stateSet)
    {
        stateSet->setMode(mode, osg::StateAttribute::ON);
        if (_effectAttribute)
            stateSet->setAttribute(_effectAttribute.get(), osg::StateAttribute::ON);
    }
    traverse(node, visitor);
    if (!_technique || !cullVisitor || !cullVisitor->getState() ||
        !cullVisitor->getState()->getShaderCompositionEnabled())
        return;
    osg::ref_ptr<osg::Node> shadowRoot = findShadowRoot(cullVisitor->getNodePath());
    // The technique is held too: the pass must not lose it if the light changes meanwhile.
    osg::ref_ptr<quvshadow::Technique> technique = _technique;
    if (shadowRoot)
        technique->cullShadowRoot(shadowRoot.get(), visitor);
}

} // namespace quvfx
