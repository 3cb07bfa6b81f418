#pragma once
// Emission on demand in the engine's particle systems (quvfx::ParticleSystem)
// below a node or its named sub-nodes. A system shared by several parents is
// reached once per command.

#include "scene/UniqueNamedNodeVisitor.h"

namespace quvfx {
class ParticleSystem;
} // namespace quvfx

// Applies its operation to every particle system in reach; every node counts
// as handled.
class ParticleSystemVisitor : public quvosg::UniqueNamedNodeVisitor
{
public:
    ParticleSystemVisitor(const std::string& name, unsigned options);
    bool handleNode(osg::Node& node) override;

    virtual void operate(quvfx::ParticleSystem& system) = 0;
};

// Emits the count now, at each system's own placement.
class ParticleEmitCountVisitor : public ParticleSystemVisitor
{
public:
    ParticleEmitCountVisitor(const std::string& name, unsigned options, int count);
    void operate(quvfx::ParticleSystem& system) override;

    int count;
};

// Starts one extra one-shot cycle of each system.
class ParticleEmitCycleVisitor : public ParticleSystemVisitor
{
public:
    ParticleEmitCycleVisitor(const std::string& name, unsigned options);
    void operate(quvfx::ParticleSystem& system) override;
};

// Emits the count of particles in every system in reach; nothing for a count
// below 1 or a null root.
void emitSubNodeParticles(osg::Node* root, const std::string& name, int flags, int count);

// Starts a cycle of every system in reach; nothing for a null root.
void emitSubNodeParticleCycle(osg::Node* root, const std::string& name, int flags);
