#pragma once
// Texture operations on a node or its named sub-nodes, besides assigning a
// texture (SubNodeTexture.h): removing a texture, texture combining, texture
// generation, the texture matrix, anisotropy, texture-quad display modes and
// the screen-grab attribute. The calling convention is that of the
// render-state operations (RenderStateOperations.h). A null start node
// changes nothing.

#include <string>

namespace osg {
class Node;
class TexEnvCombine;
class TexMat;
} // namespace osg

class QuvTexture;
class QuvTextureCombiner;
class QuvTextureGen;

// A new combiner with exactly the record's values.
osg::TexEnvCombine* makeTexEnvCombine(const QuvTextureCombiner& record);

// Removes this texture (and no other) from the unit (negative: every unit) of
// every state set in reach. Nothing for a null texture.
void removeNodeTexture(osg::Node* root, const std::string& name, int flags, QuvTexture* texture, int unit);
// Replaces the texture environment of the unit (negative: every unit) with the
// combiner; null only removes. Shaders emulating the fixed pipeline keep up:
// with a unit of 0 or more and a constant among the combiner's sources, the
// vec4 uniforms "FFConstantColor<unit>" already in reach take the constant colour.
void setNodeTextureBlend(osg::Node* root, const std::string& name, int flags, osg::TexEnvCombine* combiner,
                         int unit);
// Replaces the texture generation of the unit (modes on) with a QuvaneTexGen
// of the record; null only removes.
void setNodeTextureGen(osg::Node* root, const std::string& name, int flags, const QuvTextureGen* record, int unit);
// Replaces the texture matrix of the unit (modes on); null only removes.
void setNodeTexMat(osg::Node* root, const std::string& name, int flags, osg::TexMat* matrix, int unit);
// Sets the maximum anisotropy of every texture on the unit in reach.
void setNodeTexAnisotropy(osg::Node* root, const std::string& name, int flags, float anisotropy, int unit);
// Sets the display mode of every texture quad in reach.
void setNodeTexQuadDisplayMode(osg::Node* root, const std::string& name, int flags, int mode);
// The display mode of the last texture quad in reach; 0 when there is none.
int getNodeTexQuadDisplayMode(osg::Node* root, const std::string& name, int flags);
// Replaces the grab attribute by one copying the frame into the texture; a
// null texture only removes. A texture that is not 2D writes
// "** ERROR: Grab texture must be a 2D texture" to standard error and changes nothing.
void setNodeScreenGrabTexture(osg::Node* root, const std::string& name, int flags, QuvTexture* texture);
