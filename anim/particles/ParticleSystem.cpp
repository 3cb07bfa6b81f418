#include "anim/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include <osg/Notify>
#include <osg/StateSet>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

#include "anim/particles/ParticleShaders.h"
#include "anim/particles/ParticleSystemDrawable.h"
#include "core/MatrixUtils.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "render/quvosg/FrameStamp.h"
#include "render/quvosg/MonoView.h"

namespace quvfx {

namespace {

constexpr unsigned kBaseStride = 36;

void writeFloats(unsigned char*& target, const float* values, std::size_t count)
{
    std::memcpy(target, values, count * sizeof(float));
    target += count * sizeof(float);
}

} // namespace

void ParticleSystem::Processor::markLayoutsDirty()
{
    _systems.erase(std::remove_if(_systems.begin(), _systems.end(),
                                  [](const osg::observer_ptr<ParticleSystem>& system) { return !system.valid(); }),
                   _systems.end());
    for (osg::observer_ptr<ParticleSystem>& entry : _systems)
    {
        osg::ref_ptr<ParticleSystem> system;
        if (entry.lock(system))
            system->dirtyVertexLayout();
    }
}

ParticleSystem::ParticleSystem() : _drawState(new osg::StateSet)
{
    setParticleComposer(_drawState.get());
    makeDrawable();
    setDataVariance(osg::Object::DYNAMIC);
    setNumChildrenRequiringUpdateTraversal(1);
    keepAncestorsUnculled();
    seedFromClock();
}

ParticleSystem::ParticleSystem(const ParticleSystem& other, const osg::CopyOp& copyop)
    : osg::Node(other, copyop),
      _loop(other._loop),
      _paused(other._paused),
      _enabled(other._enabled),
      _maxParticles(other._maxParticles),
      _speed(other._speed),
      _duration(other._duration),
      _warmTime(other._warmTime),
      _referenceFrame(other._referenceFrame),
      _inheritVelocity(other._inheritVelocity),
      _sortMode(other._sortMode),
      _softParticles(other._softParticles),
      _drawState(new osg::StateSet(*other._drawState, osg::CopyOp::SHALLOW_COPY))
{
    makeDrawable();
    setDataVariance(osg::Object::DYNAMIC);
    setNumChildrenRequiringUpdateTraversal(1);
    keepAncestorsUnculled();
    seedFromClock();
    for (const osg::ref_ptr<Processor>& processor : other._processors)
        addProcessor(static_cast<Processor*>(processor->clone(copyop)));
}

void ParticleSystem::keepAncestorsUnculled()
{
    // The drawables are children outside the graph that have no bound, so the
    // node has none either and its parents' bounds leave the particles out: a
    // group with other children far away would cull them. Counting as a child
    // with culling off turns culling off in every ancestor, which also holds
    // the rule after a copy or a read from a file (the count is never saved,
    // unlike the node's own culling switch).
    setNumChildrenWithCullingDisabled(1);
}

ParticleSystemDrawable* ParticleSystem::makeDrawable()
{
    osg::ref_ptr<ParticleSystemDrawable> drawable = new ParticleSystemDrawable(this);
    drawable->setStateSet(_drawState.get());
    if (!_drawable)
        _drawable = drawable;
    return drawable.release();
}

ParticleSystem::~ParticleSystem()
{
    _drawable->detach();
    releaseSortedDrawables();
}

void ParticleSystem::seedFromClock()
{
    _random.seed(5489u);
    _seed = static_cast<std::uint32_t>(std::time(nullptr));
    _random.seed(_seed);
}

std::uint32_t ParticleSystem::nextRandomInt()
{
    // The top 15 bits: x / 2^32 * 32768, exact in any arithmetic.
    return static_cast<std::uint32_t>(_random()) >> 17;
}

void ParticleSystem::addProcessor(Processor* processor)
{
    if (!processor)
        return;
    auto same = [processor](const osg::ref_ptr<Processor>& p) { return p.get() == processor; };
    if (std::any_of(_processors.begin(), _processors.end(), same))
        return;
    _processors.emplace_back(processor);
    processor->addSystem(this);
    std::stable_sort(_processors.begin(), _processors.end(),
                     [](const osg::ref_ptr<Processor>& a, const osg::ref_ptr<Processor>& b) {
                         return a->getPriority() < b->getPriority();
                     });
    processor->attach(*this);
    _layoutDirty = true;
}

void ParticleSystem::setMaxParticles(unsigned maxParticles)
{
    if (maxParticles == _maxParticles)
        return;
    _maxParticles = maxParticles;
    unsigned surplus = getNumLiveParticles() > maxParticles ? getNumLiveParticles() - maxParticles : 0;
    for (std::size_t i = 0; i < _particles.size() && surplus > 0; ++i)
    {
        if (!_particles[i].alive)
            continue;
        _particles[i].alive = false;
        _freeSlots.push_back(i);
        --surplus;
    }
}

// --- Placement ---

void ParticleSystem::endBatch()
{
    if (--_batchDepth == 0)
        _referenceDirty = true;
}

void ParticleSystem::updateReferenceMatrix()
{
    if (_cycleCopy || (_batchDepth > 0 && !_referenceDirty))
        return;
    _referenceDirty = false;
    osg::Matrixd world = _updateVisitor ? MatrixUtils::getNodePathMatrix(_updateVisitor->getNodePath())
                                        : MatrixUtils::getWorldMatrix(this);
    _referenceMatrix = osg::Matrixf(world);
    _referenceRotation = MatrixUtils::getQuat(_referenceMatrix);
}

const osg::Matrixf& ParticleSystem::getReferenceMatrix()
{
    updateReferenceMatrix();
    return _referenceMatrix;
}

const osg::Quat& ParticleSystem::getReferenceRotation()
{
    updateReferenceMatrix();
    return _referenceRotation;
}

// --- Emission ---

void ParticleSystem::emit(std::size_t count, double ageOffset, const osg::Matrixf* placement)
{
    if (_enabled)
    {
        emitParticles(count, ageOffset, placement);
        return;
    }
    _enabled = true;
    emitParticles(count, ageOffset, placement);
    _enabled = false;
}

void ParticleSystem::emitParticles(std::size_t count, double ageOffset, const osg::Matrixf* placement)
{
    if (!_enabled)
        return;
    beginBatch();
    for (std::size_t i = 0, n = std::min<std::size_t>(count, _maxParticles); i < n; ++i)
        emitParticle(ageOffset, placement);
    endBatch();
}

void ParticleSystem::emitParticle(double ageOffset, const osg::Matrixf* placement)
{
    if (!_enabled || getNumLiveParticles() >= _maxParticles)
        return;
    ageOffset = std::max(0.0, ageOffset);
    std::size_t slot;
    if (!_freeSlots.empty())
    {
        slot = _freeSlots.front();
        _freeSlots.pop_front();
    }
    else
    {
        slot = _particles.size();
        _particles.emplace_back();
    }
    Particle& particle = _particles[slot];
    particle = Particle();
    particle.alive = true;
    particle.age = ageOffset;
    particle.birthPhase = std::fmod(_time - ageOffset, _duration) / _duration;
    particle.lifetime = 5.0;
    particle.startSize = 0.1f;
    particle.startVelocity.set(0.0f, 1.0f, 0.0f);
    particle.seed = nextRandomInt();
    for (const osg::ref_ptr<Processor>& processor : _processors)
        processor->initParticle(*this, particle);
    if (particle.age > particle.lifetime)
    {
        killParticle(particle);
        return;
    }
    if (inWorldFrame())
        placeInWorld(particle, placement);
    particle.size = particle.startSize;
    particle.rotation = particle.startRotation;
    particle.rotationRate = particle.startRotationRate;
    particle.velocity = particle.startVelocity;
    particle.color = particle.startColor;
    particle.normalizedAge = particle.age / particle.lifetime;
}

void ParticleSystem::placeInWorld(Particle& particle, const osg::Matrixf* placement)
{
    if (placement)
    {
        particle.position = placement->preMult(particle.position);
        particle.startVelocity = MatrixUtils::getQuat(*placement) * particle.startVelocity;
    }
    else
    {
        updateReferenceMatrix();
        particle.position = _referenceMatrix.preMult(particle.position);
        particle.startVelocity = _referenceRotation * particle.startVelocity;
        // Born earlier in the step: where the emitter was at that moment.
        if (particle.age > 0.0)
            particle.position -= _emitterVelocity * static_cast<float>(particle.age);
    }
    if (_inheritVelocity != 0.0f)
        particle.startVelocity += _emitterVelocity * _inheritVelocity;
}

void ParticleSystem::killParticle(Particle& particle)
{
    if (!particle.alive)
        return;
    particle.alive = false;
    _freeSlots.push_back(static_cast<std::size_t>(&particle - _particles.data()));
    for (const osg::ref_ptr<Processor>& processor : _processors)
        processor->particleKilled(*this, particle);
}

void ParticleSystem::emitCycle(double ageOffset, const osg::Matrixf* placement)
{
    osg::Matrixf matrix = placement ? *placement : getReferenceMatrix();
    osg::ref_ptr<ParticleSystem> copy = new ParticleSystem(*this, osg::CopyOp::SHALLOW_COPY);
    copy->_cycleCopy = true;
    copy->_referenceMatrix = matrix;
    copy->_referenceRotation = MatrixUtils::getQuat(matrix);
    copy->_loop = false;
    copy->_enabled = true;
    copy->_paused = false;
    if (ageOffset > 0.0)
        copy->setTime(ageOffset);
    _cycles.emplace_back(matrix, copy);
}

void ParticleSystem::clearParticles()
{
    _freeSlots.clear();
    _particles.clear();
    _vertexData.clear();
    _drawnCount = 0;
}

// --- Time ---

void ParticleSystem::advance(double dt)
{
    if (!(dt > 0.0))
        return;
    if (_warmTime > 0.0 && _warmUpPending && _loop && _time == 0.0)
    {
        _warmUpPending = false;
        advance(_warmTime);
        _time = 0.0;
    }
    _warmUpPending = false;
    ageParticles(dt);
    emitForStep(dt);
    _drawnCount = getNumLiveParticles();
    if (_drawnCount == 0)
        return;
    if (_layoutDirty)
        rebuildVertexLayout();
    _vertexData.resize(static_cast<std::size_t>(_stride) * _drawnCount);
    updateParticles(dt);
}

void ParticleSystem::ageParticles(double dt)
{
    if (getNumLiveParticles() == 0)
        return;
    for (Particle& particle : _particles)
    {
        if (!particle.alive)
            continue;
        particle.age += dt;
        if (particle.age > particle.lifetime)
            killParticle(particle);
        else
            particle.normalizedAge = particle.age / particle.lifetime;
    }
}

void ParticleSystem::emitForStep(double dt)
{
    if (!_loop && !(_duration > _time))
        return;
    double previousTime = _time;
    _time = _loop ? _time + dt : std::min(_time + dt, _duration);
    for (std::size_t i = 0; i < _processors.size(); ++i)
        _processors[i]->emit(*this, previousTime);
}

void ParticleSystem::updateParticles(double dt)
{
    for (const osg::ref_ptr<Processor>& processor : _processors)
        processor->beginUpdate(*this);
    unsigned char* record = _vertexData.data();
    for (Particle& particle : _particles)
    {
        if (!particle.alive)
            continue;
        // A particle born within this step moves only for the time it has existed.
        double step = std::min(dt, particle.age);
        for (std::size_t i = 0; i < _processors.size(); ++i)
            _processors[i]->updateParticle(*this, particle, step, record + _processorOffsets[i]);
        particle.position += particle.velocity * static_cast<float>(step);
        particle.rotation += particle.rotationRate * static_cast<float>(step);
        unsigned char* target = record;
        writeFloats(target, particle.position.ptr(), 3);
        writeFloats(target, particle.color.ptr(), 4);
        writeFloats(target, &particle.size, 1);
        writeFloats(target, &particle.rotation, 1);
        record += _stride;
    }
    for (const osg::ref_ptr<Processor>& processor : _processors)
        processor->endUpdate(*this);
}

void ParticleSystem::rebuildVertexLayout()
{
    osg::StateSet* stateSet = _drawState.get();
    for (const osg::ref_ptr<osg::StateAttribute>& attribute : _stateAttributes)
        stateSet->removeAttribute(attribute.get());
    for (const osg::ref_ptr<osg::Uniform>& uniform : _uniforms)
        stateSet->removeUniform(uniform.get());
    _attributes.clear();
    _uniforms.clear();
    _stateAttributes.clear();
    _processorOffsets.clear();
    _stride = kBaseStride;
    for (const osg::ref_ptr<Processor>& processor : _processors)
    {
        VertexLayout layout;
        processor->describeVertexLayout(*this, layout);
        _processorOffsets.push_back(_stride);
        for (const auto& attribute : layout.attributes)
            _stride += 4 * static_cast<unsigned>(std::max(0, attribute.first));
        _attributes.insert(_attributes.end(), layout.attributes.begin(), layout.attributes.end());
        _uniforms.insert(_uniforms.end(), layout.uniforms.begin(), layout.uniforms.end());
        _stateAttributes.insert(_stateAttributes.end(), layout.stateAttributes.begin(), layout.stateAttributes.end());
    }
    // The tile effect reads the first extra attribute location only.
    if (std::count_if(_attributes.begin(), _attributes.end(),
                      [](const auto& attribute) { return attribute.second == "TextureTile"; })
        > 1)
        osg::notify(osg::WARN) << "** WARNING: Only the first texture tile of a particle system is drawn" << std::endl;
    for (const osg::ref_ptr<osg::StateAttribute>& attribute : _stateAttributes)
        stateSet->setAttribute(attribute.get(), osg::StateAttribute::ON);
    for (const osg::ref_ptr<osg::Uniform>& uniform : _uniforms)
        stateSet->addUniform(uniform.get(), osg::StateAttribute::ON);
    _layoutDirty = false;
}

void ParticleSystem::setTime(double time)
{
    time = std::max(0.0, time);
    if (time == _time)
        return;
    beginBatch();
    if (time > _time)
        advance(time - _time);
    else
    {
        _random.seed(_seed);
        clearParticles();
        _time = 0.0;
        _warmUpPending = true;
        advance(time);
    }
    endBatch();
}

bool ParticleSystem::isAlive() const
{
    if (_paused && _warmUpPending && _time == 0.0)
        return false;
    if (_loop || _time < _duration)
        return true;
    return getNumLiveParticles() > 0;
}

bool ParticleSystem::play()
{
    bool wasAlive = isAlive();
    _paused = false;
    if (!wasAlive)
    {
        _time = 0.0;
        _warmUpPending = true;
    }
    return wasAlive;
}

void ParticleSystem::stop()
{
    _time = 0.0;
    _paused = true;
    _warmUpPending = true;
    clearParticles();
}

// --- Traversal ---

void ParticleSystem::frameUpdate(osg::NodeVisitor& visitor)
{
    const osg::FrameStamp* stamp = visitor.getFrameStamp();
    if (!stamp)
        return;
    int frameNumber = static_cast<int>(stamp->getFrameNumber());
    if (frameNumber == _lastFrameNumber)
        return;
    auto* engineStamp = dynamic_cast<const quvosg::FrameStamp*>(stamp);
    double elapsed = engineStamp ? engineStamp->getSimulationDelta() : 0.0;
    if (elapsed > 0.0)
    {
        if (!inWorldFrame() || _cycleCopy)
            _emitterVelocity.set(0.0f, 0.0f, 0.0f);
        else
        {
            osg::Vec3f position = osg::Matrixf(MatrixUtils::getNodePathMatrix(visitor.getNodePath())).getTrans();
            if (frameNumber == _lastFrameNumber + 1)
                _emitterVelocity = (position - _lastWorldPosition) / static_cast<float>(elapsed);
            _lastWorldPosition = position;
        }
        if (!_paused)
        {
            _updateVisitor = &visitor;
            beginBatch();
            advance(elapsed * _speed);
            endBatch();
            _updateVisitor = nullptr;
        }
    }
    _lastFrameNumber = frameNumber;
}

void ParticleSystem::updateCycles(osg::NodeVisitor& visitor)
{
    for (auto& cycle : _cycles)
        cycle.second->frameUpdate(visitor);
    _cycles.erase(std::remove_if(_cycles.begin(), _cycles.end(),
                                 [](const auto& cycle) { return !cycle.second->isAlive(); }),
                  _cycles.end());
}

void ParticleSystem::traverse(osg::NodeVisitor& visitor)
{
    if (visitor.getVisitorType() == osg::NodeVisitor::UPDATE_VISITOR)
    {
        frameUpdate(visitor);
        updateCycles(visitor);
    }
    else if (visitor.getVisitorType() == osg::NodeVisitor::CULL_VISITOR)
    {
        cull(visitor);
        cullCycles(visitor);
    }
}

// --- Drawing ---

void ParticleSystem::setSortMode(int mode)
{
    if (mode != _sortMode && _sortMode == 1)
        releaseSortedDrawables();
    _sortMode = mode;
}

void ParticleSystem::setSoftParticles(float softness)
{
    softness = std::max(0.0f, softness);
    if (softness == _softParticles)
        return;
    _softParticles = softness;
    osg::StateSet* stateSet = _drawState.get();
    if (softness == 0.0f)
    {
        const int type = Effect::getTypeID("ParticleSoft", false);
        if (type != -1)
            stateSet->removeAttribute(static_cast<osg::StateAttribute::Type>(type), 0);
        return;
    }
    osg::ref_ptr<EffectAttribute> effect = EffectCache::instance().getEffect(kSoftParticleEffect);
    if (!effect)
        return;
    stateSet->setAttribute(effect.get(), osg::StateAttribute::ON);
    osg::Uniform* uniform = stateSet->getOrCreateUniform("Softness", osg::Uniform::FLOAT);
    uniform->set(1.0f / softness);
    stateSet->addUniform(uniform, osg::StateAttribute::ON);
}

void ParticleSystem::cull(osg::NodeVisitor& visitor)
{
    if (_drawnCount == 0)
        return;
    auto* cullVisitor = dynamic_cast<osgUtil::CullVisitor*>(&visitor);
    bool pushed = false;
    if (inWorldFrame() && cullVisitor)
    {
        // World coordinates: the camera's view alone.
        if (const osg::Matrixd* view = quvosg::getInitialViewMatrix(cullVisitor))
        {
            cullVisitor->pushModelViewMatrix(new osg::RefMatrix(*view), osg::Transform::ABSOLUTE_RF);
            pushed = true;
        }
    }
    if (_sortMode != 1 || !cullVisitor)
        _drawable->accept(visitor);
    else
    {
        const osg::ref_ptr<ParticleSystemDrawable> drawable =
            sortedDrawableOf(cullVisitor->getCurrentRenderBin()->getStage());
        drawable->sortByDistance(*cullVisitor);
        drawable->accept(visitor);
    }
    if (pushed)
        cullVisitor->popModelViewMatrix();
}

void ParticleSystem::cullCycles(osg::NodeVisitor& visitor)
{
    auto* cullVisitor = dynamic_cast<osgUtil::CullVisitor*>(&visitor);
    if (!cullVisitor)
    {
        for (auto& cycle : _cycles)
            cycle.second->cull(visitor);
        return;
    }
    const osg::Matrixd* initialView = quvosg::getInitialViewMatrix(cullVisitor);
    const osg::Matrixd view = initialView ? *initialView : osg::Matrixd();
    for (auto& cycle : _cycles)
    {
        cullVisitor->pushModelViewMatrix(new osg::RefMatrix(osg::Matrixd(cycle.first) * view),
                                         osg::Transform::ABSOLUTE_RF);
        cycle.second->cull(visitor);
        cullVisitor->popModelViewMatrix();
    }
}

osg::ref_ptr<ParticleSystemDrawable> ParticleSystem::sortedDrawableOf(osgUtil::RenderStage* stage)
{
    const osg::Referenced* key = stage;
    {
        OpenThreads::ScopedLock<OpenThreads::Mutex> lock(_drawablesMutex);
        const auto found = _sortedDrawables.find(key);
        if (found != _sortedDrawables.end())
            return found->second.drawable;
    }
    // Observed before the entry exists, outside the lock; the stage lives
    // through its own cull, so no deletion comes in between.
    const osg::ref_ptr<osg::ObserverSet> observers = stage->getOrCreateObserverSet();
    observers->addObserver(this);
    OpenThreads::ScopedLock<OpenThreads::Mutex> lock(_drawablesMutex);
    SortedDrawable& entry = _sortedDrawables[key];
    if (!entry.drawable)
    {
        entry.stageObservers = observers;
        entry.drawable = makeDrawable();
    }
    return entry.drawable;
}

void ParticleSystem::releaseSortedDrawables()
{
    std::map<const osg::Referenced*, SortedDrawable> released;
    {
        OpenThreads::ScopedLock<OpenThreads::Mutex> lock(_drawablesMutex);
        released.swap(_sortedDrawables);
    }
    // A stage deleted meanwhile finds no entry; its observer set, held here,
    // outlives it.
    for (auto& entry : released)
    {
        entry.second.stageObservers->removeObserver(this);
        entry.second.drawable->detach();
    }
}

void ParticleSystem::objectDeleted(void* object)
{
    osg::ref_ptr<ParticleSystemDrawable> drawable;
    {
        OpenThreads::ScopedLock<OpenThreads::Mutex> lock(_drawablesMutex);
        const auto found = _sortedDrawables.find(static_cast<const osg::Referenced*>(object));
        if (found == _sortedDrawables.end())
            return;
        drawable = found->second.drawable;
        _sortedDrawables.erase(found);
    }
    drawable->detach();
}

std::vector<osg::ref_ptr<ParticleSystemDrawable>> ParticleSystem::getSortedDrawables() const
{
    OpenThreads::ScopedLock<OpenThreads::Mutex> lock(_drawablesMutex);
    std::vector<osg::ref_ptr<ParticleSystemDrawable>> drawables;
    for (const auto& entry : _sortedDrawables)
        drawables.push_back(entry.second.drawable);
    return drawables;
}

std::size_t ParticleSystem::getNumSortedDrawables() const
{
    OpenThreads::ScopedLock<OpenThreads::Mutex> lock(_drawablesMutex);
    return _sortedDrawables.size();
}

} // namespace quvfx
