#pragma once
// Programmable state on a node or its named sub-nodes: assembly vertex and
// fragment programs, engine shaders, uniforms, effects and effect composers,
// placed and taken away. The calling convention is that of the render-state
// operations (RenderStateOperations.h): start node, sub-node name, operation
// flags, then the values. A null start node changes nothing.

#include <string>

namespace osg {
class FragmentProgram;
class Node;
class StateAttribute;
class Uniform;
class VertexProgram;
} // namespace osg
namespace quvfx {
class EffectAttribute;
class EffectComposerAttribute;
} // namespace quvfx

class QuvShader;

// Replaces the ARB vertex program (modes on); null only removes.
void setNodeVertexProgram(osg::Node* root, const std::string& name, int flags, osg::VertexProgram* program);
// Replaces the ARB fragment program (modes on); null only removes.
void setNodeFragmentProgram(osg::Node* root, const std::string& name, int flags, osg::FragmentProgram* program);
// Removes every program in reach and puts the shader at each match root;
// drawables in reach get the tangent data the shader binds. A null shader
// only removes programs.
void setNodeShader(osg::Node* root, const std::string& name, int flags, QuvShader* shader);
// Takes the shader's own program and uniforms off every state set in reach.
// Nothing for a null shader.
void removeNodeShader(osg::Node* root, const std::string& name, int flags, QuvShader* shader);
// Replaces the uniforms of that name in reach by this one at the match root.
// Nothing at all for a null uniform.
void setNodeUniform(osg::Node* root, const std::string& name, int flags, osg::Uniform* uniform);
// Takes this very uniform object off every state set in reach. Nothing for null.
void removeNodeUniform(osg::Node* root, const std::string& name, int flags, osg::Uniform* uniform);
// Takes the uniforms of that name (every uniform for an empty name) off every
// state set in reach.
void clearNodeUniforms(osg::Node* root, const std::string& name, int flags, const std::string& uniformName);
// Replaces the effect of the attribute's Type in reach by this one at the
// match root. Nothing for a null attribute.
void setNodeEffect(osg::Node* root, const std::string& name, int flags, quvfx::EffectAttribute* effect);
// Replaces the composer in reach by this one at the match root. Nothing for a
// null attribute.
void setNodeEffectComposer(osg::Node* root, const std::string& name, int flags,
                           quvfx::EffectComposerAttribute* composer);
// Takes this very attribute object off every state set in reach. Nothing for null.
void removeNodeAttribute(osg::Node* root, const std::string& name, int flags, osg::StateAttribute* attribute);
// Takes the effects of the Type of that name (every effect for an empty name)
// off every state set in reach; a Type never registered removes nothing.
void clearNodeEffects(osg::Node* root, const std::string& name, int flags, const std::string& effectName);
