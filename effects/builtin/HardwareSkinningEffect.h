#pragma once
// The hardware skinning effect "Cal3D Skinning" (Type "HardwareSkinning",
// passes Main and Shadow): in the vertex stage it moves each vertex, normal
// and tangent of a Cal3D sub-mesh by up to four bone transforms, bone numbers
// in texture-coordinate set 3 and weights in set 2, three vec4 rows per bone
// in quvfx_BoneTransform. It does nothing while the uniform
// quvfx_HardwareSkinning is false; the drawing of sub-meshes sets both
// (platform/cal3d/SubMesh.h), and skins on the CPU under any other program.

#include "scene/NamedNodeVisitor.h"

#include <string>

namespace osg {
class Drawable;
} // namespace osg

namespace quvfx {
class EffectCache;
} // namespace quvfx

// The effect text for a sub-mesh of that many bones (at least one).
std::string hardwareSkinningEffectText(int maxBones);

// Switches the skinning effect and the hardware-skinning attribute of a Cal3D
// sub-mesh on or off; other drawables are left alone. Without a cache the
// effect is read anew. Switching on does nothing for a sub-mesh whose bones
// do not fit (skinningPaletteFits): a program with its bone rows would not
// link, and the sub-mesh stays skinned on the CPU.
void setSubMeshSkinningEffect(osg::Drawable* drawable, bool enable, quvfx::EffectCache* effectCache);

// The vertex uniform vectors the GL offers (GL_MAX_VERTEX_UNIFORM_VECTORS),
// set when graphics start; 0 or less: unknown.
void setVertexUniformVectorLimit(int vectors);
// Whether three rows for each of that many bones fit in the limit beside
// the vertex uniforms of a composed program; true while the limit is unknown.
bool skinningPaletteFits(int bones);

// Switches skinning for every drawable in reach of the name search.
class Cal3DSkinningVisitor : public quvosg::NamedNodeVisitor
{
public:
    // The caller keeps the name and the cache (may be null) alive.
    Cal3DSkinningVisitor(const std::string& name, unsigned nameFlags, bool enable, quvfx::EffectCache* effectCache);

    // setSubMeshSkinningEffect; true.
    bool handleDrawable(osg::Drawable& drawable) override;

    bool enable;
    quvfx::EffectCache* effectCache;
};
