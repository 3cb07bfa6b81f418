#pragma once
// Render-state operations on a node or its named sub-nodes: face culling,
// depth, alpha test, blending, stencil, polygon offset and mode, line width,
// point size, fog, user clip planes, OpenGL modes, draw order, and clearing
// any of them.
//
// Every operation takes the start node (the node's model or transform), the
// sub-node name (empty: the start node itself) and the operation flags
// (bits 0x4 descend, 0x8 override, 0x40 state-set names, 0x80 active
// children; see quvosg::NamedNodeVisitor), then its values. "Replace"
// operations remove their attribute everywhere in reach and set one new
// attribute at each match root, ON and with the override bit; "modify"
// operations (depth, fog) change the attributes already in reach and add one
// only where none was. Enumerations are passed to OpenSceneGraph unchecked.
// A null start node changes nothing; a name that nothing carries logs the
// search's warning and changes nothing.

#include <string>

namespace osg {
class Node;
} // namespace osg

struct QuvStencilFunc;

// Replaces the face culling (GL_FRONT, GL_BACK, GL_FRONT_AND_BACK); culling on.
void setNodeCullFace(osg::Node* root, const std::string& name, int flags, int mode);
// Writes the comparison function into the Depth attributes in reach.
void setNodeDepthFunc(osg::Node* root, const std::string& name, int flags, int function);
// Writes near and far into the Depth attributes in reach.
void setNodeDepthRange(osg::Node* root, const std::string& name, int flags, float nearValue, float farValue);
// Replaces the alpha test; alpha test on.
void setNodeAlphaFunc(osg::Node* root, const std::string& name, int flags, int function, float reference);
// Replaces the blend function; blending on. A negative alpha factor takes the
// colour factor.
void setNodeBlendFunc(osg::Node* root, const std::string& name, int flags, int source, int destination,
                      int sourceAlpha, int destinationAlpha);
// Replaces the blend colour.
void setNodeBlendColor(osg::Node* root, const std::string& name, int flags, float r, float g, float b, float a);
// Replaces the stencil test (on); a null record only removes it.
void setNodeStencilFunc(osg::Node* root, const std::string& name, int flags, const QuvStencilFunc* stencil);
// Replaces the polygon offset (factor, units).
void setNodeZOffset(osg::Node* root, const std::string& name, int flags, float units, float factor);
// Replaces the polygon mode of both faces: 1 lines, 2 points, else filled.
void setNodePolygonMode(osg::Node* root, const std::string& name, int flags, int kind);
// Replaces the line width.
void setNodeLineWidth(osg::Node* root, const std::string& name, int flags, float width);
// Replaces the point size; point smoothing stays as it was.
void setNodePointSize(osg::Node* root, const std::string& name, int flags, float size);
// Writes mode, start, end and density into the fogs in reach; fog on there.
void setNodeFog(osg::Node* root, const std::string& name, int flags, int mode, float start, float end,
                float density);
// Writes the colour into the fogs in reach; fog on there.
void setNodeFogColor(osg::Node* root, const std::string& name, int flags, float r, float g, float b, float a);
// Replaces clip plane `plane` (negative: all planes are removed first) by the
// plane a·x + b·y + c·z + d = 0 read in the frame (0 world, 1 node-local,
// 2 viewer, 3 eye).
void setNodeClipPlane(osg::Node* root, const std::string& name, int flags, int plane, float a, float b, float c,
                      float d, int frame);
// Replaces the OpenGL mode, ON or OFF; texture modes on the unit (negative:
// every unit a state set holds textures for).
void setNodeGLMode(osg::Node* root, const std::string& name, int flags, int mode, bool value, int unit);
// Replaces the draw order: the bin number and the bin of the kind.
void setNodeDrawOrder(osg::Node* root, const std::string& name, int flags, int binNumber, int binKind);
// Removes what the type names from every state set in reach; nothing is
// placed. A type of 0 or more is an OpenGL mode (member: the texture unit);
// the negative types are the engine's table (-3 depth ... -126 uniforms); a
// negative type outside it does nothing.
void clearNodeAttribute(osg::Node* root, const std::string& name, int flags, int type, int member);
