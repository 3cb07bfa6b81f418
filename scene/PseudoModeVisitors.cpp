#include "scene/PseudoModeVisitors.h"

#include "anim/particles/ParticleSystem.h"
#include "render/quvosg/DisableComputeNearFarCallback.h"
#include "render/quvosg/GraphUtils.h"

#include <osg/AnimationPath>
#include <osg/Drawable>
#include <osg/Sequence>
#include <osgParticle/Emitter>
#include <osgParticle/ParticleSystem>
#include <osgParticle/ParticleSystemUpdater>


namespace {

constexpr unsigned kFixedOptions = quvosg::NamedNodeVisitor::DESCEND;

void removeNearFarCallbacks(osg::Node& node)
{
    quvosg::removeCullCallbacks(node, [](osg::Callback& callback) {
        return dynamic_cast<quvosg::DisableComputeNearFarCallback*>(&callback) != nullptr;
    });
}

} // namespace

SetCullingActiveVisitor::SetCullingActiveVisitor(const std::string& name, bool v)
    : NamedNodeVisitor(name, kFixedOptions), value(v)
{
}

bool SetCullingActiveVisitor::handleNode(osg::Node& node)
{
    node.setCullingActive(value);
    return true;
}

SetDisplayListVisitor::SetDisplayListVisitor(const std::string& name, bool v)
    : NamedNodeVisitor(name, kFixedOptions), value(v)
{
}

bool SetDisplayListVisitor::handleDrawable(osg::Drawable& drawable)
{
    drawable.setUseDisplayList(value);
    return true;
}

SetVBOVisitor::SetVBOVisitor(const std::string& name, unsigned options, bool v)
    : NamedNodeVisitor(name, options), value(v)
{
}

bool SetVBOVisitor::handleDrawable(osg::Drawable& drawable)
{
    drawable.setUseVertexBufferObjects(value);
    return true;
}

PauseAnimationVisitor::PauseAnimationVisitor(const std::string& name, bool p)
    : NamedNodeVisitor(name, kFixedOptions), pause(p)
{
}

bool PauseAnimationVisitor::handleNode(osg::Node& node)
{
    if (auto* path = dynamic_cast<osg::AnimationPathCallback*>(node.getUpdateCallback()))
        path->setPause(pause);
    if (auto* updater = dynamic_cast<osgParticle::ParticleSystemUpdater*>(&node))
        for (unsigned i = 0; i < updater->getNumParticleSystems(); ++i)
            if (osgParticle::ParticleSystem* system = updater->getParticleSystem(i))
                system->setFrozen(pause);
    if (auto* sequence = dynamic_cast<osg::Sequence*>(&node))
    {
        if (pause)
            sequence->setMode(osg::Sequence::PAUSE);
        else
            sequence->setMode(sequence->getMode() == osg::Sequence::STOP ? osg::Sequence::START
                                                                         : osg::Sequence::RESUME);
    }
    return true;
}

EnableParticleEmitters::EnableParticleEmitters(const std::string& name, unsigned options, bool e)
    : NamedNodeVisitor(name, options), enable(e)
{
}

bool EnableParticleEmitters::handleNode(osg::Node& node)
{
    if (auto* emitter = dynamic_cast<osgParticle::Emitter*>(&node))
    {
        emitter->setEnabled(enable);
        if (enable)
            emitter->setCurrentTime(0.0);
    }
    if (auto* system = dynamic_cast<quvfx::ParticleSystem*>(&node))
        system->setEnabled(enable);
    return true;
}

AutoClipVisitor::AutoClipVisitor(const std::string& name, unsigned options, osg::NodeCallback* cb)
    : NamedNodeVisitor(name, options), callback(cb)
{
}

bool AutoClipVisitor::handleNode(osg::Node& node)
{
    removeNearFarCallbacks(node);
    return false;
}

void AutoClipVisitor::fallbackNode(osg::Node& node)
{
    if (!callback)
        return;
    removeNearFarCallbacks(node);
    node.addCullCallback(callback.get());
}
