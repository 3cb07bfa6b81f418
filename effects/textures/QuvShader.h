#pragma once
// QuvShader: the engine object behind a shader id (object type 8), one GLSL
// program with the uniforms that travel with it and its tangent and binormal
// attribute bindings for normal mapping. The node layer puts it on and takes
// it off state sets through the members below.
// Stand-in: shader code and files, attribute bindings by name, detaching uniforms and the removal from every state set are not built yet.

#include "core/Object.h"
#include "effects/textures/QuvUniform.h"

#include <osg/Program>
#include <osg/ref_ptr>

#include <set>

namespace osg {
class StateSet;
} // namespace osg

class QuvShader : public quv::Object
{
public:
    // A new program; flag 1 binds the tangent attribute ("quv.shader.tangent.name",
    // default "Tangent") at "quv.shader.tangent.index" (default 6), flag 2 the
    // binormal one ("quv.shader.binormal.name", "Binormal") at
    // "quv.shader.binormal.index" (7). The options are read now.
    explicit QuvShader(int flags);

    // 8.
    int GetObjectType() const override { return 8; }

    // The attribute flags given at construction (1 tangent, 2 binormal).
    int getAttributeFlags() const { return _attributeFlags; }
    // The tangent (1) or binormal (2) location; -1 when unbound or for another value.
    int getAttributeIndex(int which) const;
    // Attaches a uniform (once).
    void addUniform(QuvUniform* uniform);

    // Puts the shader's program on the state set with the value, and every
    // attached uniform with it. Nothing for a null shader or state set.
    static void apply(QuvShader* shader, osg::StateSet* stateSet, int value);
    // Removes whatever program the state set holds and, with a shader, the
    // state set's uniforms named like the shader's uniforms. Nothing for a
    // null state set.
    static void clearStateSet(QuvShader* shader, osg::StateSet* stateSet);
    // Removes this shader's own program and uniform objects from the state set.
    void unapply(osg::StateSet* stateSet);

    // The program (never null).
    osg::Program* getProgram() const { return _program.get(); }

protected:
    ~QuvShader() override = default;

private:
    int _attributeFlags;
    int _tangentLocation = -1;
    int _binormalLocation = -1;
    osg::ref_ptr<osg::Program> _program;
    std::set<osg::ref_ptr<QuvUniform>> _uniforms;
};
