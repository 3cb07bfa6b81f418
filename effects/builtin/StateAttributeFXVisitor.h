#pragma once
// StateAttributeFXVisitor: the fixed-function conversion of a loaded model.
// Composed programs ignore materials, texture environments, combiners and
// texture-coordinate generation, so for every drawable the visitor writes an
// effect text that redoes them in GLSL (units for the "FragmentHeader" and
// "Material" placeholders of the scene composer), takes its attribute from
// the effect cache (one effect per distinct text) and puts it on the
// drawable's own state set. Per-object values (sampler units, constant and
// blend colours) go on that state set as uniforms, so drawables of equal
// structure share one effect.
//
// Flag 0x800 converts the textures, 0x1000 the material's emission, specular
// colour and shininess. Generated effects have the Type "default": a drawable
// (or a node other than a geode) that holds an effect of that Type is left as
// it is, with everything below it, so a second run changes nothing. Text is
// never converted. A state set shared with other drawables is cloned first.
//
// Runs on the loader's thread for asynchronous loads.

#include "scene/NamedNodeVisitor.h"

#include <osg/GL>

#include <string>

namespace osg {
class StateSet;
class Texture;
} // namespace osg

namespace quvfx {
class EffectCache;
class EffectComposerAttribute;
} // namespace quvfx

class StateAttributeFXVisitor : public quvosg::NamedNodeVisitor
{
public:
    // Converts under the name with the name flags (see NamedNodeVisitor; the
    // caller keeps the name alive); the composer attribute, when given, is set
    // beside every generated effect; without a cache every effect is read anew.
    StateAttributeFXVisitor(const std::string& name, unsigned nameFlags, int flags,
                            quvfx::EffectComposerAttribute* composerAttribute, quvfx::EffectCache* effectCache);

    using quvosg::NamedNodeVisitor::apply;
    // Leaves a node holding a default-Type effect, and its subgraph, alone.
    void apply(osg::Node& node) override;
    // Converts the drawable (skipping text and drawables with a default-Type effect); true.
    bool handleDrawable(osg::Drawable& drawable) override;

    // The GLSL of one combiner argument (a source and operand of osg::TexEnvCombine).
    static std::string rgbArgument(GLint source, GLint operand);
    static std::string alphaArgument(GLint source, GLint operand);

    int flags;
    quvfx::EffectComposerAttribute* composerAttribute;
    quvfx::EffectCache* effectCache;
    // The Type id of "default".
    int defaultTypeId;

private:
    bool holdsDefaultEffect(const osg::StateSet* stateSet) const;
};
