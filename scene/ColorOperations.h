#pragma once
// Colour, alpha and texture appearance of a node or its named sub-nodes. The
// calling convention is that of the render-state operations
// (RenderStateOperations.h). A null start node changes nothing.
//
// Colour modes: 0 diffuse, 1 specular, 2 ambient, 3 emission (materials,
// both faces, red, green and blue only), 4 shininess (the first component),
// 5 start and 6 end colour of particle emitters, 7 shape drawables and vertex
// colour arrays.

#include <osg/Vec4f>

#include <string>

namespace osg {
class Node;
class TexEnv;
class TexGen;
class TexMat;
} // namespace osg

// Writes the colour by mode. Any other mode logs
// "** ERROR: Invalid color mode (<mode>)" and changes nothing.
void setNodeColor(osg::Node* root, const std::string& name, int flags, const osg::Vec4f& color, int mode,
                  bool diffuseColourMode);
// Sets the materials' alpha; below 1 and without flag bit 0x20 also switches
// the state sets to transparent drawing (an alpha of 1 never switches it off).
void setNodeAlpha(osg::Node* root, const std::string& name, int flags, float alpha);
// The colour of the mode (0 to 4) from the first material in reach; four
// zeros when there is none.
osg::Vec4f getNodeColor(osg::Node* root, const std::string& name, int flags, int mode);

// Replaces the texture generation of the unit (modes on); null only removes.
void setNodeTexGen(osg::Node* root, const std::string& name, int flags, osg::TexGen* texGen, int unit);
// Replaces the texture environment of the unit; null only removes.
void setNodeTexEnv(osg::Node* root, const std::string& name, int flags, osg::TexEnv* texEnv, int unit);
// Sets the wrap mode in all directions of every texture below the name (flags ignored).
void setNodeTextureWrap(osg::Node* root, const std::string& name, int wrap, int unit);
// Sets both filters of every texture below the name (flags ignored).
void setNodeTextureFilter(osg::Node* root, const std::string& name, int minFilter, int magFilter, int unit);
// Makes transparent every state set in reach whose texture on the unit has alpha.
void checkNodeTextureAlpha(osg::Node* root, const std::string& name, int flags, int unit);

// The appearance bits, one choice per group in this order: generation 0x4
// sphere map, else 0x1 reflection map with the world environment matrix;
// environment 0x2 MODULATE, else 0x200 DECAL, 0x100 BLEND, 0x80 REPLACE,
// 0x1000 ADD; filters 0x8 trilinear, else 0x400 nearest, 0x800 linear; wrap
// 0x10 repeat, else 0x20 clamp to edge; 0x40 transparency of textures with alpha.
void setNodeAppearance(osg::Node* root, const std::string& name, int flags, unsigned bits, int unit);
