#pragma once
// The engine's pseudo modes on a node or its named sub-nodes: negative mode
// codes standing for a state attribute, a node-mask bit or a visitor.

#include <string>

namespace osg {
class Node;
} // namespace osg

// Applies the pseudo mode, on (value true) or off, over the root or its
// sub-nodes of that name (empty: the root) with the operation flags:
// -1, -2, -5, -13, -14, -27 set (on) or clear node-mask bits 0x2, 0x1, 0x18,
// 0x8, 0x10, 0x20; -3 depth writes; -4 colour writes; -6 culling; -8 display
// lists; -9 animations run (paused when off); -10 particle emitters; -15 a
// point sprite on the unit (off removes it); -16 light model with separate
// specular colour (on) or single colour; -17 front face clockwise (on) or
// counter-clockwise; -19 colour clamping; -20 flat (on) or smooth shading;
// -21 free texture images after upload and -22 resize non-power-of-two
// textures, on the unit; -23 vertex buffer objects; -26 material colour mode
// DIFFUSE (on) or OFF; -29 shader composition; -30 shadows; -31 automatic
// near/far clipping; -32 hardware skinning. Other codes do nothing. Nothing
// for a null root.
void setNodeSpecialMode(osg::Node* root, const std::string& name, int flags, int mode, bool value, int unit);
