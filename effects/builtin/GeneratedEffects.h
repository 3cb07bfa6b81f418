#pragma once
// Effects made from built-in texts rather than files: the effects generated
// for freshly loaded models, hardware skinning, and the lighting-model effect
// that a model's scene settings ask for.

#include <string>

namespace osg {
class Node;
} // namespace osg

namespace quvfx {
class Effect;
class EffectCache;
class EffectComposerAttribute;
} // namespace quvfx

// Turns material data and fixed-function state below the node into effects by
// the flag bits: 0x200 3ds Max material data, 0x400 Cal3D material data, 0x800
// or 0x1000 fixed-function state (StateAttributeFXVisitor), under the
// sub-node name (null or empty: the whole graph) with the name flags; no
// warning when the name matches nothing. The composer attribute, when given,
// goes beside each effect; without a cache every effect is read anew. Any thread.
void applyGeneratedEffects(osg::Node* node, quvfx::EffectComposerAttribute* composerAttribute,
                           quvfx::EffectCache* effectCache, int flags, const char* name, int nameFlags);

// Switches the hardware-skinning effect of the Cal3D sub-meshes of the node
// or its named sub-nodes (warns when a name matches nothing).
void applyHardwareSkinningEffect(osg::Node* node, bool on, quvfx::EffectCache* effectCache, const char* name,
                                 int flags);

// A new effect for the lighting model (diffuse 1 squared half-Lambert, else
// Lambert; specular 1 Blinn, 2 Phong, else none); null when it cannot be made.
quvfx::Effect* createLightingModelEffect(int diffuseModel, int specularModel);
// The text of that effect (Type "LightingModel", needs the Lighting mode).
std::string lightingModelEffectText(int diffuseModel, int specularModel);
