#include "anim/particles/ParticleSystem.h"

#include <algorithm>

namespace quvfx {

void ParticleSystem::emit(unsigned count, double, const osg::Matrixf*)
{
    _liveCount = std::min(_maxParticles, _liveCount + std::min(count, _maxParticles));
}

void ParticleSystem::emitCycle(double, const osg::Matrixf*)
{
    ++_cycleCount;
}

} // namespace quvfx
