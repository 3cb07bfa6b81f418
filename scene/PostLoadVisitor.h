#pragma once
// ProcessLoadedModelVisitor: the one walk over every freshly read model. It
// adapts what the readers produce to the engine: Collada node names from
// "dae_node_id" (kept with flag 0x2000), static data variances, looping video
// images, animation callbacks on the engine's elapsed time, texture-matrix
// animations and world-space cube maps of 3ds Max exports, sky backgrounds
// moved under an eye-point transform, proxy children read at once, light
// sources (reported, or removed with flag 0x4000) and the scene-settings
// block (reported unless flag 0x8000). Reports for the load handler are
// recorded, never made: the walk may run on the loader's worker while the
// handler belongs to the main thread. It touches only the fresh model.

#include "scene/BaseVisitor.h"

#include <osg/ref_ptr>

#include <set>

namespace osg {
class AnimationPathCallback;
class Group;
class LightSource;
class ProxyNode;
class StateSet;
} // namespace osg
namespace osgDB {
class Options;
}
namespace LoaderUtils {
class LoadHandlerCalls;
}

// True when the object is the cube map of a 3ds Max export ("osgmaxexp_cubemap").
bool isMaxExporterCubemap(const osg::Object* object);

class ProcessLoadedModelVisitor : public quvosg::BaseVisitor
{
public:
    // The load's flags and reader options (not owned, may be null); handler
    // reports go to calls (not owned, never null).
    ProcessLoadedModelVisitor(int flags, osgDB::Options* options, LoaderUtils::LoadHandlerCalls* calls);

    // Walks the model, moves backgrounds under eye-point transforms, drops
    // the collected light sources and reports a scene-settings block; the
    // node that now stands for the model (a background root's transform
    // replaces it).
    osg::ref_ptr<osg::Node> run(osg::Node* root);

    using quvosg::BaseVisitor::apply;
    void apply(osg::LightSource& lightSource) override;
    void apply(osg::ProxyNode& proxy) override;
    void apply(osg::Geode& geode) override;
    void apply(osg::Node& node) override;
    // The step every node gets: names, background data, variance, animation
    // callbacks, and its state set.
    virtual void processNode(osg::Node& node);

private:
    void processStateSet(osg::StateSet& stateSet);
    void processTextureUnits(osg::StateSet& stateSet);
    void checkComposer(osg::StateSet& stateSet);
    void prepareTextures(osg::StateSet& stateSet);
    void processBackground(osg::Node& node);
    void processAnimationCallbacks(osg::Node& node);
    void loadProxyChildren(osg::ProxyNode& proxy);
    // Whether reports are wanted (a load handler is installed).
    bool reporting() const;

    int _flags;
    osgDB::Options* _options;
    std::set<osg::ref_ptr<osg::Group>> _backgrounds;
    std::set<osg::ref_ptr<osg::LightSource>> _lightSources;
    LoaderUtils::LoadHandlerCalls* _calls;
};
