#pragma once
// Preparing a background-loaded model for the GPU a slice at a time:
// quvosg::collectGLObjects gathers (on the loading thread) the textures and
// drawables of a subgraph into a quvosg::GLCompileSet; each frame the render
// thread calls quvosg::IncrementalGLCompiler::start once and then compile for
// each pending set, which uploads textures and then prepares drawables until
// the frame's 4 ms are spent. The time test runs before each element: an
// element is never split, and one slow element may overrun the budget.

#include <osg/Drawable>
#include <osg/NodeVisitor>
#include <osg/RenderInfo>
#include <osg/Texture>
#include <osg/Timer>

#include <functional>
#include <set>

namespace quvosg {

// What remains to be prepared for one model; each element held once, ordered by address.
struct GLCompileSet
{
    GLCompileSet();

    std::set<osg::ref_ptr<osg::Texture>> textures;
    std::set<osg::ref_ptr<osg::Drawable>> drawables;
};

// Adds every texture and drawable below the node (hidden subgraphs excepted) to the set.
void collectGLObjects(GLCompileSet& compileSet, osg::Node* node);

class IncrementalGLCompiler
{
public:
    // Where ticks come from (osg::Timer::instance() unless replaced).
    using TickFunction = std::function<osg::Timer_t()>;

    // No state yet; budget 0.004 s.
    IncrementalGLCompiler();
    virtual ~IncrementalGLCompiler();

    // Starts the frame's time slice, shared by every compile call until the next start.
    void start();

    // Uploads textures (lowest address first), then draws drawables once,
    // while the slice lasts; true when the set is empty afterwards. Without a
    // state in `renderInfo` nothing is prepared.
    bool compile(GLCompileSet& compileSet);

    // Replaces the clock; ticks are seconds times osg::Timer's ticks per second.
    void setTickFunction(TickFunction tick) { this->tick = std::move(tick); }

    osg::RenderInfo renderInfo;  // holds the graphics context's state, set by the owner
    osg::Timer_t startTick = 0;  // tick at the start of the current slice
    double budget = 0.004;       // seconds per frame

private:
    bool sliceUsedUp() const;

    TickFunction tick;
};

} // namespace quvosg

// Fills a compile set from a subgraph: the textures of every state set it
// meets (per unit, in unit order) and every drawable of its geodes.
class GLCompileSetVisitor : public osg::NodeVisitor
{
public:
    explicit GLCompileSetVisitor(quvosg::GLCompileSet* compileSet);

    void apply(osg::Node& node) override;
    void apply(osg::Geode& geode) override;

    quvosg::GLCompileSet* compileSet;  // not owned

private:
    void addTextures(const osg::StateSet* stateSet);
};
