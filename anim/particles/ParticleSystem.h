#pragma once
// quvfx::ParticleSystem: the engine's particle-system node, which the node
// operations make emit on demand, start one-shot cycles of, clear, and switch
// on or off (Enabled; a disabled system still ages and draws what it has).
// Stand-in: particles are not simulated or drawn yet; the system keeps a live count that emission and clearing change, and counts its cycles.

#include <osg/Matrixf>
#include <osg/Node>
#include <osg/NodeVisitor>

namespace quvfx {

class ParticleSystem : public osg::Node
{
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::Node(other, copyop), _enabled(other._enabled), _maxParticles(other._maxParticles)
    {
    }

    META_Node(quvfx, ParticleSystem)

    // Whether emission is allowed (true at first).
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool getEnabled() const { return _enabled; }
    // Most particles alive at once (1000 at first).
    void setMaxParticles(unsigned maxParticles) { _maxParticles = maxParticles; }
    unsigned getMaxParticles() const { return _maxParticles; }

    // Emits count particles now, aged by the offset, at the placement (null:
    // the system's own), up to the maximum alive; also while disabled.
    void emit(unsigned count, double ageOffset, const osg::Matrixf* placement);
    // Starts a one-shot copy of the system at the placement (null: its own).
    void emitCycle(double ageOffset, const osg::Matrixf* placement);
    // Kills every particle at once.
    void clearParticles() { _liveCount = 0; }

    // The particles alive.
    unsigned getLiveCount() const { return _liveCount; }
    // The cycles started.
    unsigned getCycleCount() const { return _cycleCount; }

protected:
    ~ParticleSystem() override = default;

private:
    bool _enabled = true;
    unsigned _maxParticles = 1000;
    unsigned _liveCount = 0;
    unsigned _cycleCount = 0;
};

} // namespace quvfx
