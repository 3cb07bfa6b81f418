#pragma once
// QuvShader: the engine object behind a shader id (object type 8), one GLSL
// program with the uniforms that travel with it and its tangent and binormal
// attribute bindings for normal mapping. The node layer puts it on and takes
// it off state sets through the members below. Code and files of the three
// stages replace that stage's source; compiling happens when it is drawn.

#include "core/Object.h"
#include "effects/textures/QuvUniform.h"

#include <osg/Program>
#include <osg/Shader>
#include <osg/ref_ptr>

#include <set>
#include <string>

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
    // Attaches a uniform (once); nothing for null. State sets the shader is
    // on already see the change at its next apply.
    void addUniform(QuvUniform* uniform);
    // Detaches the uniform; nothing when it is not attached.
    void removeUniform(QuvUniform* uniform);
    // Binds the attribute name to the location; a negative index removes the binding.
    void setAttribute(const char* name, int index);

    // The stage's source text (the stage's shader is made at the first call); true.
    bool setVertexCode(const char* code);
    bool setFragmentCode(const char* code);
    bool setGeometryCode(const char* code);
    // The file from the data path, bytes unchanged; false, with a logged
    // error ("** ERROR: Could not find vertex shader: ...", "** ERROR: Failed
    // to open ..."), when it is missing or unreadable, the code kept.
    bool loadVertexFile(const char* file);
    bool loadFragmentFile(const char* file);
    bool loadGeometryFile(const char* file);
    // The reading part of those: the code of the file from the data path,
    // which becomes a captured resource; false, with the same errors, when it
    // is missing or unreadable. Touches no shader, so it may run while script
    // threads do.
    static bool readStageFile(const char* file, const char* stageName, std::string& code);
    // The stage's shader; null until code of that stage was given.
    osg::Shader* getVertexShader() const { return _vertex.get(); }
    osg::Shader* getFragmentShader() const { return _fragment.get(); }
    osg::Shader* getGeometryShader() const { return _geometry.get(); }

    // Puts the shader's program on the state set with the value, and every
    // attached uniform with it. Nothing for a null shader or state set.
    static void apply(QuvShader* shader, osg::StateSet* stateSet, int value);
    // Removes whatever program the state set holds and, with a shader, the
    // state set's uniforms named like the shader's uniforms. Nothing for a
    // null state set.
    static void clearStateSet(QuvShader* shader, osg::StateSet* stateSet);
    // Removes this shader's own program and uniform objects from the state set.
    void unapply(osg::StateSet* stateSet);
    // unapply on every state set holding the program.
    void unapplyAll();

    // The program (never null).
    osg::Program* getProgram() const { return _program.get(); }

protected:
    ~QuvShader() override = default;

private:
    bool setCode(osg::ref_ptr<osg::Shader>& stage, osg::Shader::Type type, const char* code);
    bool loadFile(const char* file, const char* stageName, osg::ref_ptr<osg::Shader>& stage, osg::Shader::Type type);

    int _attributeFlags;
    int _tangentLocation = -1;
    int _binormalLocation = -1;
    osg::ref_ptr<osg::Program> _program;
    std::set<osg::ref_ptr<QuvUniform>> _uniforms;
    osg::ref_ptr<osg::Shader> _vertex;
    osg::ref_ptr<osg::Shader> _fragment;
    osg::ref_ptr<osg::Shader> _geometry;
};

// The whole file as a text (bytes unchanged); false when it cannot be opened.
bool readTextFile(const char* path, std::string& text);
