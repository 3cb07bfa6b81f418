#pragma once
// The animation utilities: the animations found in a loaded model, whatever
// their kind, behind one interface with a name, a duration, a current time,
// frames, a play state, a loop mode and a speed, and the search that finds
// them below a node. Animations only hold references to what they wrap and
// are made anew by each search. Main thread only.
// Stand-in: of the kinds only node transforms driven by an animation path are found yet; texture-matrix paths, sequences, image streams, particle systems and osgAnimation managers are not.

#include "scene/NamedNodeVisitor.h"

#include <osg/AnimationPath>
#include <osg/Referenced>
#include <osg/ref_ptr>

#include <set>
#include <string>
#include <vector>

namespace quv {
class ElapsedAnimationPathCallback;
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
};

using AnimationList = std::vector<osg::ref_ptr<Animation>>;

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
    // Every node inside the match (the root of a search that visits only it too).
    bool handleNode(osg::Node& node) override;

private:
    // A node-path animation of the node's callback, once.
    void collectNodePath(osg::Node& node);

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
