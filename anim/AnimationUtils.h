#pragma once
// The animation utilities: the animations found in a loaded model, whatever
// their kind, behind one interface with a name, a duration, a current time,
// frames, a play state, a loop mode and a speed, and the search that finds
// them below a node. Animations only hold references to what they wrap and
// are made anew by each search. Main thread only.
//
// The path and osgAnimation kinds read the time, pause and speed of the
// engine's elapsed-time adapters (AnimationAdapters.h) that the loader puts
// into models; over OpenSceneGraph's own callbacks they fall back to the
// callback's fields, and a plain manager has no time, pause or speed.

#include "anim/particles/ParticleSystem.h"
#include "scene/NamedNodeVisitor.h"

#include <osg/AnimationPath>
#include <osg/ImageStream>
#include <osg/Referenced>
#include <osg/Sequence>
#include <osg/TexMat>
#include <osg/ref_ptr>
#include <osgAnimation/BasicAnimationManager>

#include <set>
#include <string>
#include <vector>

namespace quv {
class ElapsedAnimationPathCallback;
class ElapsedBasicAnimationManager;
} // namespace quv

namespace AnimationUtils {

// One animation found in a model. Kinds without frames answer 0 for the frame
// count, the frame and every frame time, and ignore setFrame.
class Animation : public osg::Referenced
{
public:
    // Play states.
    static constexpr int PLAYING = 0;
    static constexpr int STOPPED = 2;
    static constexpr int PAUSED = 3;
    // setState's toggle between playing and paused.
    static constexpr int TOGGLE = -1;
    // Loop modes.
    static constexpr int ONCE = 0;
    static constexpr int LOOP = 1;
    static constexpr int SWING = 2;

    virtual std::string getName() = 0;
    // Seconds.
    virtual double getDuration() = 0;
    // Seconds since the animation's start.
    virtual double getTime() = 0;
    virtual void setTime(double seconds) = 0;
    virtual int getFrameCount() = 0;
    virtual int getFrame() = 0;
    virtual void setFrame(int frame) = 0;
    // Seconds from the start to the frame; 0 outside the frames.
    virtual double getFrameTime(int frame) = 0;
    // PLAYING, STOPPED or PAUSED.
    virtual int getState() = 0;
    // PLAYING, STOPPED (and rewind), PAUSED or TOGGLE.
    virtual void setState(int state) = 0;
    // ONCE, LOOP or SWING.
    virtual int getLoopMode() = 0;
    // ONCE, LOOP or SWING; other values do nothing.
    virtual void setLoopMode(int mode) = 0;
    // The speed factor.
    virtual double getSpeed() = 0;
    virtual void setSpeed(double speed) = 0;

protected:
    ~Animation() override = default;

    // The state to set for the state asked: TOGGLE pauses a playing animation
    // and plays any other.
    int untoggled(int state);
};

using AnimationList = std::vector<osg::ref_ptr<Animation>>;

// The time to set for the seconds: at or beyond the duration it is lowered to
// just before the end, so the last frame shows rather than the first.
double beforeTheEnd(double seconds, double duration);

// An animation driven by an osg::AnimationPathCallback (or by the engine's
// elapsed-time adapter of it).
class PathAnimation : public Animation
{
public:
    explicit PathAnimation(osg::AnimationPathCallback* callback);

    double getDuration() override;
    double getTime() override;
    void setTime(double seconds) override;
    int getFrameCount() override;
    int getFrame() override;
    void setFrame(int frame) override;
    double getFrameTime(int frame) override;
    int getState() override;
    void setState(int state) override;
    int getLoopMode() override;
    void setLoopMode(int mode) override;
    double getSpeed() override;
    void setSpeed(double speed) override;

    // Shows the path at the callback's current time.
    virtual void apply() = 0;

protected:
    ~PathAnimation() override = default;

    // The time along the path, from its first time, before folding.
    double rawTime() const;

    osg::ref_ptr<osg::AnimationPathCallback> _callback;
    // The same callback when it is the engine's adapter, else null.
    quv::ElapsedAnimationPathCallback* _elapsed;
};

// A node transform driven by a path; named after the node.
class NodePathAnimation : public PathAnimation
{
public:
    NodePathAnimation(osg::AnimationPathCallback* callback, osg::Node* node);

    std::string getName() override;
    void apply() override;

protected:
    ~NodePathAnimation() override = default;

private:
    osg::ref_ptr<osg::Node> _node;
};

// A texture matrix driven by a path (the loader keeps the callback as the
// matrix's user data); named after the node or drawable whose state set holds it.
class TexMatPathAnimation : public PathAnimation
{
public:
    TexMatPathAnimation(osg::AnimationPathCallback* callback, osg::TexMat* texMat, osg::Object* owner);

    std::string getName() override;
    // The matrix of the path's point at the callback's time; nothing without a point.
    void apply() override;

protected:
    ~TexMatPathAnimation() override = default;

private:
    osg::ref_ptr<osg::TexMat> _texMat;
    osg::ref_ptr<osg::Object> _owner;
};

// A switch node that shows its children one after the other, each for its
// frame time; named after it.
class SequenceAnimation : public Animation
{
public:
    explicit SequenceAnimation(osg::Sequence* sequence);

    std::string getName() override;
    // The sum of the frame times (cached once above 0).
    double getDuration() override;
    // The sum of the frame times before the current frame; 0 without one.
    double getTime() override;
    // Shows the frame whose start lies nearest among the two around the time
    // (the last beyond them all); nothing without frames.
    void setTime(double seconds) override;
    int getFrameCount() override;
    // The current frame; 0 before the first.
    int getFrame() override;
    // Frames outside the sequence do nothing.
    void setFrame(int frame) override;
    double getFrameTime(int frame) override;
    int getState() override;
    // Play restores the remaining repeats of a stopped sequence or restarts on
    // the frame shown; a repeat count of 0 then repeats without end.
    void setState(int state) override;
    // ONCE while the repeat count is 0 or more.
    int getLoopMode() override;
    void setLoopMode(int mode) override;
    // The reciprocal of the sequence's speed value (0 for the largest float,
    // the largest float for 0).
    double getSpeed() override;
    // Restarts on the frame shown; 0 stands still.
    void setSpeed(double speed) override;

protected:
    ~SequenceAnimation() override = default;

private:
    // The repeat count and the speed value as the sequence holds them.
    int repeats() const;
    float speedValue() const;
    // Sets the speed value and the repeat count, remaining repeats included.
    void setRepeats(float speed, int count);
    // Starts the sequence and shows the frame it showed before.
    void startKeepingFrame();

    osg::ref_ptr<osg::Sequence> _sequence;
    double _duration = 0.0;
};

// A video (or another stream) in a texture; named after the stream. It has no
// frames, plays at speed 1 and loops or not (never swings).
class ImageStreamAnimation : public Animation
{
public:
    explicit ImageStreamAnimation(osg::ImageStream* stream);

    std::string getName() override;
    // The stream's length (cached once above 0).
    double getDuration() override;
    // The stream's reference time.
    double getTime() override;
    void setTime(double seconds) override;
    int getFrameCount() override { return 0; }
    int getFrame() override { return 0; }
    void setFrame(int) override {}
    double getFrameTime(int) override { return 0.0; }
    // Any status but playing and paused is STOPPED.
    int getState() override;
    // Stop pauses and rewinds.
    void setState(int state) override;
    int getLoopMode() override;
    // SWING does nothing.
    void setLoopMode(int mode) override;
    double getSpeed() override { return 1.0; }
    void setSpeed(double) override {}

protected:
    ~ImageStreamAnimation() override = default;

private:
    osg::ref_ptr<osg::ImageStream> _stream;
    double _length = 0.0;
};

// A particle system node, named after it: its Duration, its time, its play
// state (finished is STOPPED), Loop and Speed.
class ParticleSystemAnimation : public Animation
{
public:
    explicit ParticleSystemAnimation(quvfx::ParticleSystem* system) : _system(system) {}

    std::string getName() override { return _system->getName(); }
    double getDuration() override { return _system->getDuration(); }
    double getTime() override { return _system->getTime(); }
    // Backward re-simulates from 0.
    void setTime(double seconds) override { _system->setTime(seconds); }
    int getFrameCount() override { return 0; }
    int getFrame() override { return 0; }
    void setFrame(int) override {}
    double getFrameTime(int) override { return 0.0; }
    int getState() override;
    // Play restarts a finished system; stop clears it at time 0.
    void setState(int state) override;
    int getLoopMode() override { return _system->getLoop() ? LOOP : ONCE; }
    // SWING does nothing.
    void setLoopMode(int mode) override;
    double getSpeed() override { return _system->getSpeed(); }
    void setSpeed(double speed) override { _system->setSpeed(speed); }

protected:
    ~ParticleSystemAnimation() override = default;

private:
    osg::ref_ptr<quvfx::ParticleSystem> _system;
};

// An osgAnimation manager, or one animation of it; named after the node,
// followed by "::" and the animation's name when one is held. Time, pause and
// speed need the engine's elapsed-time manager: without it the time is 0, the
// speed 1, and setting them or pausing does nothing.
class OSGAnimation : public Animation
{
public:
    // The animation may be null: the manager as a whole.
    OSGAnimation(osg::Node* node, osgAnimation::BasicAnimationManager* manager, osgAnimation::Animation* animation);

    std::string getName() override;
    // 0 without an animation.
    double getDuration() override;
    // The time into the current pass, the whole duration at the end of one;
    // 0 without an animation or for one of no length.
    double getTime() override;
    void setTime(double seconds) override;
    int getFrameCount() override { return 0; }
    int getFrame() override { return 0; }
    void setFrame(int) override {}
    double getFrameTime(int) override { return 0.0; }
    // Without an animation: STOPPED while the manager plays none.
    int getState() override;
    // Play unpauses and plays the held animation alone (the manager as a
    // whole starts nothing); stop stops it, or every animation without it.
    void setState(int state) override;
    // ONCE without an animation.
    int getLoopMode() override;
    // Nothing without an animation.
    void setLoopMode(int mode) override;
    double getSpeed() override;
    void setSpeed(double speed) override;

protected:
    ~OSGAnimation() override = default;

private:
    // Whether the manager plays any of its animations.
    bool playsAny() const;

    osg::ref_ptr<osg::Node> _node;
    osg::ref_ptr<osgAnimation::BasicAnimationManager> _manager;
    // The same manager when it is the engine's adapter, else null.
    quv::ElapsedBasicAnimationManager* _elapsed;
    osg::ref_ptr<osgAnimation::Animation> _animation;
};

// The search behind collectAnimations: wraps what it finds in reach of the
// sub-node name, each wrapped object once per search.
class CollectAnimationVisitor : public quvosg::NamedNodeVisitor
{
public:
    CollectAnimationVisitor(const std::string& subNode, unsigned options, const std::string& animation,
                            bool expand, AnimationList& found);

    using NamedNodeVisitor::apply;
    // A transform inside the match, or named as the sub-node, with a path callback.
    void apply(osg::Transform& transform) override;
    // A sequence inside the match, or named as the sub-node.
    void apply(osg::Sequence& sequence) override;
    // Every node inside the match (the root of a search that visits only it
    // too): its path or sequence, particle system, manager and state set.
    bool handleNode(osg::Node& node) override;
    // Every drawable inside the match: its state set.
    bool handleDrawable(osg::Drawable& drawable) override;

private:
    // A node-path animation of the node's callback, once.
    void collectNodePath(osg::Node& node);
    // A sequence animation of the node when it is a sequence, once.
    void collectSequence(osg::Node& node);
    // A particle-system animation of the node when it is a particle system, once.
    void collectParticleSystem(osg::Node& node);
    // The manager of the node's update callback, once: the named animation
    // alone, or the whole manager and, expanding, each of its animations.
    void collectManager(osg::Node& node);
    // Per texture unit: the texture matrix's path, then the texture's streams.
    void collectStateSet(osg::StateSet* stateSet, osg::Object& owner);
    // True the first time the object is met in this search.
    bool firstMet(const osg::Referenced* object);

    std::string _animation;
    bool _expand;
    AnimationList& _found;
    std::set<const osg::Referenced*> _wrapped;
};

// Appends to the list, in visiting order, the animations found below the root
// for the name: the text after the last "::" names an animation, the text
// before it the sub-node (the whole name without "::"; empty: the whole
// graph). Option bits as for named searches (0x4 below a match, 0x40 state-set
// names, 0x80 active children). `all` also lists every animation of a
// manager. Nothing for a null root; a sub-node name that nothing carries warns.
void collectAnimations(osg::Node* root, const std::string& name, int options, AnimationList& found, bool all);

} // namespace AnimationUtils
