#pragma once
// quvosg::GlobalAttributesCullCallback: a cull callback that wraps its node's
// subgraph in the built-in uniforms (CameraUniforms.h) of the stage being
// culled. Window roots use mode 3, HUD cameras, overlays and effect passes
// mode 2. Each cull visitor (each window eye) gets a uniform state set of its
// own, kept between frames and dropped when that visitor is deleted.

#include <OpenThreads/Mutex>
#include <osg/NodeCallback>
#include <osg/Observer>
#include <osg/StateSet>

#include <map>

namespace osgUtil {
class CullVisitor;
} // namespace osgUtil

namespace quvosg {

class GlobalAttributesCullCallback : public osg::NodeCallback, public osg::Observer
{
public:
    // Uniform-mode bits, fixed for the callback's life.
    explicit GlobalAttributesCullCallback(int mode);

    // For a cull visitor: uniforms before, the subgraph with them pushed,
    // near/far uniforms after. Other visitors just traverse.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    // The visitor's uniform state set, made (and the visitor observed) on first use.
    osg::StateSet* getStateSet(osgUtil::CullVisitor* cullVisitor);
    // How many cull visitors have a state set now.
    size_t getNumStateSets() const;
    // The uniform-mode bits.
    int getMode() const { return mode; }

    // Forwarded to every stored state set.
    void resizeGLObjectBuffers(unsigned int maxSize) override;
    void releaseGLObjects(osg::State* state = nullptr) const override;

    // Forgets a deleted cull visitor's state set.
    void objectDeleted(void* object) override;

protected:
    // Stops observing every stored visitor.
    ~GlobalAttributesCullCallback() override;

private:
    struct Entry
    {
        osg::Referenced* observed = nullptr;  // the visitor as the library signals its deletion
        osg::ref_ptr<osg::StateSet> stateSet;
    };

    const int mode;
    mutable OpenThreads::Mutex mutex;
    std::map<osgUtil::CullVisitor*, Entry> stateSets;
};

} // namespace quvosg
