#pragma once
// The shader texts of particle drawing, in the effects' block language: the
// particle composer (Pass "ParticleSystem"), which turns each particle point
// into a camera-facing, rotated, textured square, and the effects that fill
// its placeholders: soft particles and texture tiles. They are constants,
// handed to the effect cache, so every system shares one object per text.

#include <osg/StateSet>
#include <osg/ref_ptr>

#include <string>

namespace quvfx {

class EffectAttribute;
class EffectComposerAttribute;

// The composer: points in, triangle strips out. Placeholders: "<VertexHeader>",
// "<VertexInit>", "<GeometryHeader>", "<GeometryInit>", "<PreTransform:Scoped>"
// (per corner: eyeVertex and texCoord may change), "<FragmentHeader>",
// "<TextureColor>" (textureColor) and "<FinalColor:Scoped>" (c).
extern const char* const kParticleComposer;

// The effect of Type "ParticleSoft": the alpha fades over 1 / Softness of
// depth in front of the scene's depth.
extern const char* const kSoftParticleEffect;

// The effect of Type "ParticleTextureTile": the tile of the atlas the
// attribute "TextureTile" (location 10) names, blended with the next one by
// its fraction when blend is set.
std::string textureTileEffectText(bool blend);

// The particle composer from the effect cache; null when it does not load.
osg::ref_ptr<EffectComposerAttribute> particleComposer();

// Sets the particle composer on the state set, ON and PROTECTED; nothing for
// a null state set or a composer that does not load.
void setParticleComposer(osg::StateSet* stateSet);

} // namespace quvfx
