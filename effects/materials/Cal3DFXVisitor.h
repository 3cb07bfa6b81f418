#pragma once
// Cal3DFXVisitor: gives the drawables of a Cal3D model the material that
// their own state set describes ("# cal3d material data" among the state
// set's descriptions; the first description that gives a material wins) and
// switches hardware skinning on for each Cal3D sub-mesh, even when its
// material failed. A description with a "Type" line gets blending and the
// render bin from its opacity; one without takes the diffuse map's alpha.
// State sets that already hold an effect of the Type "default" keep it.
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

class Cal3DFXVisitor : public quvosg::NamedNodeVisitor
{
public:
    // The composer attribute and the cache may be null; the caller keeps
    // them and the name alive.
    Cal3DFXVisitor(quvfx::EffectComposerAttribute* stateAttribute, quvfx::EffectCache* effectCache,
                   const std::string& name, unsigned nameFlags);
    ~Cal3DFXVisitor() override;

    // The state set's material, then skinning for a sub-mesh; true.
    bool handleDrawable(osg::Drawable& drawable) override;
    // Tries the state set's descriptions in order until one applies.
    void applyStateSet(osg::StateSet* stateSet);
    // Reads and applies one description; false when the state set holds a
    // default effect, the text is no Cal3D material data or gives no material.
    bool applyDescription(const std::string& description, osg::StateSet* stateSet);

    quvfx::EffectCache* effectCache;
    osg::ref_ptr<MaxLibrary> library;

private:
    const int defaultTypeId;
};
