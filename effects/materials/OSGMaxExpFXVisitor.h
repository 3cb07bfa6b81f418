#pragma once
// OSGMaxExpFXVisitor: gives the drawables of a model exported with 3ds Max
// material data their generated material effects. Descriptions holding
// "# osgmaxexp material data" on the nodes it passes (not on geodes) are read
// into its library before the node's children are visited, so a material
// serves every drawable met later in the traversal; each drawable's state set
// gets the material named like it. State sets that already hold an effect of
// the Type "default" are passed over, so a second run changes nothing.
// Runs on the loader's thread for asynchronous loads.

#include "scene/NamedNodeVisitor.h"

#include <osg/ref_ptr>

#include <string>

namespace osg {
class StateSet;
} // namespace osg

namespace quvfx {
class EffectCache;
class EffectComposerAttribute;
} // namespace quvfx

class MaxLibrary;

class OSGMaxExpFXVisitor : public quvosg::NamedNodeVisitor
{
public:
    // The composer attribute (set beside each effect) and the cache may be
    // null; the caller keeps them and the name alive.
    OSGMaxExpFXVisitor(quvfx::EffectComposerAttribute* stateAttribute, quvfx::EffectCache* effectCache,
                       const std::string& name, unsigned nameFlags);
    ~OSGMaxExpFXVisitor() override;

    using quvosg::NamedNodeVisitor::apply;
    // Reads the node's material descriptions, then visits it.
    void apply(osg::Node& node) override;
    // The drawable's state set gets its material; true.
    bool handleDrawable(osg::Drawable& drawable) override;
    // Applies the material named like the state set, unless it holds a default effect.
    void applyStateSet(osg::StateSet* stateSet);
    // Adds the node's "# osgmaxexp material data" descriptions to the library.
    void readMaterialDescriptions(osg::Node& node);

    osg::ref_ptr<MaxLibrary> library;

private:
    const int defaultTypeId;
};
