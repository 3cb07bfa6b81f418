#include "anim/particles/ParticleStartState.h"

#include <algorithm>
#include <iterator>

namespace quvfx {

namespace {

void showHalfTurn(ParticleValue& value)
{
    value.Curve1.setDisplayRange(180.0);
    value.Curve2.setDisplayRange(180.0);
}

} // namespace

ParticleStartState::ParticleStartState()
{
    showHalfTurn(Rotation);
    showHalfTurn(RotationRate);
}

ParticleStartState::ParticleStartState(const ParticleStartState& other, const osg::CopyOp& copyop)
    : ParticleSystem::Processor(other, copyop),
      Lifetime(other.Lifetime),
      Size(other.Size),
      Speed(other.Speed),
      Rotation(other.Rotation),
      RotationRate(other.RotationRate),
      Color(other.Color)
{
    std::copy(std::begin(other._salts), std::end(other._salts), std::begin(_salts));
}

void ParticleStartState::attach(ParticleSystem& system)
{
    for (unsigned& salt : _salts)
        salt = system.nextRandomInt();
}

void ParticleStartState::initParticle(ParticleSystem&, ParticleSystem::Particle& particle)
{
    double x = particle.birthPhase;
    unsigned seed = particle.seed;
    particle.lifetime = Lifetime.evaluate(x, seed, _salts[0]);
    particle.startSize = static_cast<float>(Size.evaluate(x, seed, _salts[1]));
    particle.startVelocity = withLength(particle.startVelocity, Speed.evaluate(x, seed, _salts[2]));
    particle.startRotation = static_cast<float>(Rotation.evaluate(x, seed, _salts[3]));
    particle.startRotationRate = static_cast<float>(RotationRate.evaluate(x, seed, _salts[4]));
    particle.startColor = Color.evaluate(x, seed, _salts[5]);
}

} // namespace quvfx
