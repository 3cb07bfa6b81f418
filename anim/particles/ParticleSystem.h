#pragma once
// quvfx::ParticleSystem: a scene-graph node that simulates one particle
// effect. It owns a store of fixed-size particle records, whose dead slots are
// reused oldest first, and a pipeline of processors ordered by priority that
// emit particles, give them their start values and change them over their
// lives. The update traversal advances it once per frame number. Its time can
// be set: forward simulates the difference in one step, backward reseeds the
// generator with the stored seed and re-simulates from 0, so the same
// particles come back.
//
// The cull traversal hands its drawable to the renderer: the default one, or
// with SortMode 1 one per render stage (camera), each keeping its own
// back-to-front order. The map of those is guarded by a mutex, since a render
// stage may be deleted on another thread; the system observes each stage.
// Neither the system nor any ancestor is culled by the view frustum: the
// drawables have no bound, and the node counts as a child with culling off.
// What drawing needs (the particle composer, ON and PROTECTED, the effects
// and uniforms of soft particles and of the processors) is in one state set
// that all its drawables share, not in the node's own: effect and composer
// attributes have no file form, and the node's state set is saved with it.

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <osg/Matrixf>
#include <osg/Node>
#include <osg/NodeVisitor>
#include <osg/Observer>
#include <osg/Quat>
#include <osg/StateAttribute>
#include <osg/Uniform>
#include <osg/Vec3f>
#include <osg/Vec4f>
#include <osg/observer_ptr>

#include <OpenThreads/Mutex>

namespace osgUtil {
class RenderStage;
} // namespace osgUtil

namespace quvfx {

class ParticleSystemDrawable;

class ParticleSystem : public osg::Node, public osg::Observer
{
public:
    struct Particle
    {
        bool alive = false;
        double birthPhase = 0.0;    // where in the emission cycle it was born, 0..1
        double age = 0.0;           // seconds since birth
        double lifetime = 0.0;      // seconds; it dies in the step its age exceeds this
        double normalizedAge = 0.0; // age / lifetime
        float size = 0.0f;
        float startSize = 0.0f;
        float rotation = 0.0f; // degrees, in the view plane
        float startRotation = 0.0f;
        float rotationRate = 0.0f; // degrees per second
        float startRotationRate = 0.0f;
        osg::Vec3f position;
        osg::Vec3f velocity;
        osg::Vec3f startVelocity;
        osg::Vec4f color{1.0f, 1.0f, 1.0f, 1.0f};
        osg::Vec4f startColor{1.0f, 1.0f, 1.0f, 1.0f};
        std::uint32_t seed = 0; // 0..32767, the source of this particle's random values
    };

    // What processors add to every vertex record and to the node's state.
    struct VertexLayout
    {
        std::vector<std::pair<int, std::string>> attributes; // component count, name
        std::vector<osg::ref_ptr<osg::Uniform>> uniforms;
        std::vector<osg::ref_ptr<osg::StateAttribute>> stateAttributes;
    };

    // A step of the pipeline. Every operation does nothing here.
    class Processor : public osg::Object
    {
    public:
        Processor() = default;
        // The copy belongs to no system yet.
        Processor(const Processor& other, const osg::CopyOp& copyop) : osg::Object(other, copyop) {}

        // Position in the pipeline, lower first.
        virtual int getPriority() const { return 0; }
        // Once, when added to the system; random salts are drawn here.
        virtual void attach(ParticleSystem&) {}
        // Emits for the step that moved the system's time from previousTime to now.
        virtual void emit(ParticleSystem&, double /*previousTime*/) {}
        virtual void beginUpdate(ParticleSystem&) {}
        virtual void endUpdate(ParticleSystem&) {}
        // Gives a newly emitted particle its values.
        virtual void initParticle(ParticleSystem&, Particle&) {}
        // Changes a live particle for a step of dt seconds; extraData is this
        // processor's part of the particle's vertex record.
        virtual void updateParticle(ParticleSystem&, Particle&, double /*dt*/, unsigned char* /*extraData*/) {}
        virtual void particleKilled(ParticleSystem&, Particle&) {}
        // Adds this processor's vertex attributes, uniforms and state attributes.
        virtual void describeVertexLayout(ParticleSystem&, VertexLayout&) {}

        // Remembers a system it was added to.
        void addSystem(ParticleSystem* system) { _systems.emplace_back(system); }
        // Marks the vertex layout of every system it was added to, and still
        // alive, as dirty; forgets the others.
        void markLayoutsDirty();

    protected:
        ~Processor() override = default;

    private:
        std::vector<osg::observer_ptr<ParticleSystem>> _systems;
    };

    ParticleSystem();
    // Copies the properties and clones the processors; the copy starts at time
    // 0 with no particles and no cycles, and draws its own clock seed.
    ParticleSystem(const ParticleSystem& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Node(quvfx, ParticleSystem)

    // --- The pipeline ---

    // Adds the processor in priority order (stable); nothing for null or one already there.
    void addProcessor(Processor* processor);
    const std::vector<osg::ref_ptr<Processor>>& getProcessors() const { return _processors; }

    // --- Properties ---

    // Emit for ever (true at first); otherwise until the time reaches Duration.
    void setLoop(bool loop) { _loop = loop; }
    bool getLoop() const { return _loop; }
    // Frame updates do not advance a paused system.
    void setPaused(bool paused) { _paused = paused; }
    bool getPaused() const { return _paused; }
    // Emission allowed (true at first); a disabled system still ages its particles.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool getEnabled() const { return _enabled; }
    // Most particles alive (1000 at first); lowering it below the live count
    // kills the surplus in storage order without telling the processors.
    void setMaxParticles(unsigned maxParticles);
    unsigned getMaxParticles() const { return _maxParticles; }
    // Factor on each frame's elapsed time (1 at first).
    void setSpeed(double speed) { _speed = speed; }
    double getSpeed() const { return _speed; }
    // Seconds of one emission cycle (5 at first).
    void setDuration(double duration) { _duration = duration; }
    double getDuration() const { return _duration; }
    // Seconds simulated before the first step of a looping system at time 0.
    void setWarmTime(double warmTime) { _warmTime = warmTime; }
    double getWarmTime() const { return _warmTime; }
    // 1: particles live in world coordinates; anything else: in the node's own.
    void setReferenceFrame(int frame) { _referenceFrame = frame; }
    int getReferenceFrame() const { return _referenceFrame; }
    bool inWorldFrame() const { return _referenceFrame == 1; }
    // Share of the emitter's world velocity given to new particles (world frame).
    void setInheritVelocity(float share) { _inheritVelocity = share; }
    float getInheritVelocity() const { return _inheritVelocity; }
    // 1: drawn back to front per camera; anything else: in storage order.
    // Leaving 1 releases the per-camera drawables.
    void setSortMode(int mode);
    int getSortMode() const { return _sortMode; }
    // The depth over which particles fade in where they meet scene geometry;
    // 0 is off (below 0 counts as 0). Puts the soft-particle effect and the
    // uniform "Softness" (1 / softness) on the drawing state set, or takes the
    // effect off; nothing more when the effect does not load.
    void setSoftParticles(float softness);
    float getSoftParticles() const { return _softParticles; }

    // --- Emission ---

    // Emits count particles now (at most MaxParticles alive), aged by the
    // offset, at the placement (null: the system's own); also while disabled.
    void emit(std::size_t count, double ageOffset = 0.0, const osg::Matrixf* placement = nullptr);
    // Emits count particles when enabled, inside one batch.
    void emitParticles(std::size_t count, double ageOffset, const osg::Matrixf* placement);
    // Emits one particle; nothing when disabled or full. A negative offset counts as 0.
    void emitParticle(double ageOffset, const osg::Matrixf* placement);
    // Starts a one-shot copy at the placement (null: the system's own).
    void emitCycle(double ageOffset = 0.0, const osg::Matrixf* placement = nullptr);
    // Kills every particle at once, telling no processor.
    void clearParticles();
    // Kills one particle and tells every processor; nothing for a dead one.
    void killParticle(Particle& particle);

    // --- Time and play state ---

    double getTime() const { return _time; }
    // Negative times count as 0; see the class comment.
    void setTime(double time);
    // One simulation step of dt seconds; nothing for dt <= 0.
    void advance(double dt);
    // False when stopped, or when a finished non-looping system has no particles left.
    bool isAlive() const;
    bool isFinished() const { return !isAlive(); }
    // Unpauses, restarting from 0 when it was not alive; returns whether it was alive.
    bool play();
    // Clears the particles and leaves the system paused at time 0.
    void stop();
    // The per-frame update of an update traversal: once per frame number,
    // by the engine frame stamp's simulation delta times Speed.
    void frameUpdate(osg::NodeVisitor& visitor);

    // --- Particles and vertex data ---

    unsigned getNumLiveParticles() const { return static_cast<unsigned>(_particles.size() - _freeSlots.size()); }
    // Every record of the store, dead ones included.
    const std::vector<Particle>& getParticles() const { return _particles; }
    // One vertex record per live particle of the last step, in storage order.
    const std::vector<unsigned char>& getVertexData() const { return _vertexData; }
    // Bytes per vertex record: 36 plus what the processors add.
    unsigned getVertexStride() const { return _stride; }
    // The live count recorded by the last step.
    unsigned getNumDrawnParticles() const { return _drawnCount; }
    // The extra attributes of the current layout (component count, name).
    const std::vector<std::pair<int, std::string>>& getVertexAttributes() const { return _attributes; }
    void dirtyVertexLayout() { _layoutDirty = true; }

    // --- Placement ---

    // The system's world placement, brought up to date first.
    const osg::Matrixf& getReferenceMatrix();
    const osg::Quat& getReferenceRotation();
    // The emitter's world velocity measured by frame updates (world frame).
    const osg::Vec3f& getEmitterVelocity() const { return _emitterVelocity; }
    // Nested batches compute the reference matrix at most once.
    void beginBatch() { ++_batchDepth; }
    void endBatch();

    // --- Random numbers for processors ---

    // 0..32767 from the system's generator.
    std::uint32_t nextRandomInt();
    // 0..1, both ends included.
    double nextRandomUniform() { return nextRandomInt() / 32767.0; }

    // The cycle copies still running.
    std::size_t getNumCycles() const { return _cycles.size(); }

    // --- Drawing ---

    // Hands the drawable (per render stage with SortMode 1) to the visitor,
    // in the camera's view alone in the world frame; nothing without live particles.
    void cull(osg::NodeVisitor& visitor);
    // Stops observing every render stage and detaches the per-camera drawables.
    void releaseSortedDrawables();
    // A deleted render stage takes its drawable with it.
    void objectDeleted(void* object) override;
    // The default drawable.
    ParticleSystemDrawable* getDrawable() const { return _drawable.get(); }
    // The state set of every drawable: the composer, effects and uniforms of drawing.
    osg::StateSet* getDrawStateSet() const { return _drawState.get(); }
    // The per-camera drawables, in no particular order.
    std::vector<osg::ref_ptr<ParticleSystemDrawable>> getSortedDrawables() const;
    // How many render stages have a drawable.
    std::size_t getNumSortedDrawables() const;

    // Update: advances the system and its cycles. Cull: culls the system, then each cycle in its placement.
    void traverse(osg::NodeVisitor& visitor) override;

protected:
    // Detaches every drawable.
    ~ParticleSystem() override;

private:
    void seedFromClock();
    void updateReferenceMatrix();
    void placeInWorld(Particle& particle, const osg::Matrixf* placement);
    void ageParticles(double dt);
    void emitForStep(double dt);
    void updateParticles(double dt);
    void rebuildVertexLayout();
    void updateCycles(osg::NodeVisitor& visitor);

    std::vector<osg::ref_ptr<Processor>> _processors;
    bool _loop = true;
    bool _paused = false;
    bool _enabled = true;
    unsigned _maxParticles = 1000;
    double _speed = 1.0;
    double _duration = 5.0;
    double _warmTime = 0.0;
    int _referenceFrame = 0;
    float _inheritVelocity = 0.0f;
    int _sortMode = 0;
    float _softParticles = 0.0f;

    double _time = 0.0;
    bool _warmUpPending = true;
    bool _cycleCopy = false;

    osg::Matrixf _referenceMatrix;
    osg::Quat _referenceRotation;
    bool _referenceDirty = true;
    int _batchDepth = 0;
    osg::NodeVisitor* _updateVisitor = nullptr;

    int _lastFrameNumber = -1;
    osg::Vec3f _lastWorldPosition;
    osg::Vec3f _emitterVelocity;

    std::mt19937 _random;
    std::uint32_t _seed = 0;

    std::vector<Particle> _particles;
    std::deque<std::size_t> _freeSlots;

    std::vector<unsigned char> _vertexData;
    unsigned _stride = 36;
    std::vector<unsigned> _processorOffsets;
    std::vector<std::pair<int, std::string>> _attributes;
    std::vector<osg::ref_ptr<osg::Uniform>> _uniforms;
    std::vector<osg::ref_ptr<osg::StateAttribute>> _stateAttributes;
    bool _layoutDirty = true;
    unsigned _drawnCount = 0;

    std::vector<std::pair<osg::Matrixf, osg::ref_ptr<ParticleSystem>>> _cycles;

    void cullCycles(osg::NodeVisitor& visitor);
    // No ancestor culls the system by the view frustum.
    void keepAncestorsUnculled();
    // A drawable of this system under the drawing state (the first becomes the default one).
    ParticleSystemDrawable* makeDrawable();

    osg::ref_ptr<osg::StateSet> _drawState;
    osg::ref_ptr<ParticleSystemDrawable> _drawable;
    // The sorted drawable of one stage, and the stage's observer set, held so
    // that the system can stop observing a stage that is deleted meanwhile.
    struct SortedDrawable
    {
        osg::ref_ptr<osg::ObserverSet> stageObservers;
        osg::ref_ptr<ParticleSystemDrawable> drawable;
    };
    // The stage's sorted drawable, made (and the stage observed) on its first cull.
    osg::ref_ptr<ParticleSystemDrawable> sortedDrawableOf(osgUtil::RenderStage* stage);
    // Keyed by the stage as the observer set names it when the stage is deleted.
    std::map<const osg::Referenced*, SortedDrawable> _sortedDrawables;
    // Never held while a stage's observer set is locked from here: a stage's
    // deletion holds that lock while it calls objectDeleted, which takes this one.
    mutable OpenThreads::Mutex _drawablesMutex;
};

// v scaled to the length, its direction kept; a zero vector stays zero.
inline osg::Vec3f withLength(const osg::Vec3f& v, double length)
{
    float current = v.length();
    return current > 0.0f ? v * static_cast<float>(length / current) : v;
}

} // namespace quvfx
