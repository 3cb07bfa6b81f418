#pragma once
// Frame updates of particle systems as the engine's viewer runs them: an
// update visitor carrying the engine's frame stamp with a simulation delta.

#include <osg/Node>
#include <osg/ref_ptr>
#include <osgUtil/UpdateVisitor>

#include "anim/particles/ParticleSystem.h"
#include "render/quvosg/FrameStamp.h"

namespace quvtest {

class ParticleFrames
{
public:
    ParticleFrames() : _stamp(new quvosg::FrameStamp)
    {
        _visitor.setFrameStamp(_stamp.get());
    }

    // One frame of dt simulated seconds over the root; the frame number
    // advances unless repeated.
    void frame(osg::Node* root, double dt, bool sameNumber = false)
    {
        if (!sameNumber)
            _stamp->setFrameNumber(++_number);
        _stamp->setSimulationDelta(dt);
        root->accept(_visitor);
    }

    void frames(osg::Node* root, int count, double dt)
    {
        for (int i = 0; i < count; ++i)
            frame(root, dt);
    }

private:
    osg::ref_ptr<quvosg::FrameStamp> _stamp;
    osgUtil::UpdateVisitor _visitor;
    unsigned _number = 0;
};

// The record of the n-th live particle in storage order; null past the end.
inline const quvfx::ParticleSystem::Particle* liveParticle(const quvfx::ParticleSystem& system, unsigned n)
{
    for (const quvfx::ParticleSystem::Particle& particle : system.getParticles())
        if (particle.alive && n-- == 0)
            return &particle;
    return nullptr;
}

} // namespace quvtest
