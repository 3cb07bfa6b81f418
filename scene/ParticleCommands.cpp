#include "scene/ParticleCommands.h"

#include "anim/particles/ParticleSystem.h"

ParticleSystemVisitor::ParticleSystemVisitor(const std::string& name, unsigned options)
    : UniqueNamedNodeVisitor(name, options)
{
}

bool ParticleSystemVisitor::handleNode(osg::Node& node)
{
    if (auto* system = dynamic_cast<quvfx::ParticleSystem*>(&node))
        operate(*system);
    return true;
}

ParticleEmitCountVisitor::ParticleEmitCountVisitor(const std::string& name, unsigned options, int n)
    : ParticleSystemVisitor(name, options), count(n)
{
}

void ParticleEmitCountVisitor::operate(quvfx::ParticleSystem& system)
{
    system.emit(static_cast<std::size_t>(count), 0.0, nullptr);
}

ParticleEmitCycleVisitor::ParticleEmitCycleVisitor(const std::string& name, unsigned options)
    : ParticleSystemVisitor(name, options)
{
}

void ParticleEmitCycleVisitor::operate(quvfx::ParticleSystem& system)
{
    system.emitCycle(0.0, nullptr);
}

void emitSubNodeParticles(osg::Node* root, const std::string& name, int flags, int count)
{
    if (count < 1)
        return;
    ParticleEmitCountVisitor visitor(name, static_cast<unsigned>(flags), count);
    quvosg::visitFrom(root, visitor);
}

void emitSubNodeParticleCycle(osg::Node* root, const std::string& name, int flags)
{
    ParticleEmitCycleVisitor visitor(name, static_cast<unsigned>(flags));
    quvosg::visitFrom(root, visitor);
}
