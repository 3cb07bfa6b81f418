#include "core/Quv.h"

#include "core/QuvContext.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "core/QuvYieldManager.h"
#include "effects/textures/QuvShader.h"
#include "effects/textures/QuvUniform.h"

namespace {

template <class Result, class Work>
Result withShader(int id, Result fallback, Work work)
{
    QuvShader* shader = engineContext().shaders.get(id);
    return shader ? work(*shader) : fallback;
}

template <class Result, class Work>
Result withUniform(int id, Result fallback, Work work)
{
    QuvUniform* uniform = engineContext().uniforms.get(id);
    return uniform ? work(*uniform) : fallback;
}

// The file is read unlocked for other script threads; the shader, which one
// of them may remove meanwhile, is looked up again before its code is set.
bool loadStageFile(int id, const char* file, const char* stageName, bool (QuvShader::*setCode)(const char*))
{
    if (!engineContext().shaders.get(id))
        return false;
    std::string code;
    bool read = false;
    {
        QuvYieldScope yield;
        read = QuvShader::readStageFile(file, stageName, code);
    }
    QuvShader* shader = engineContext().shaders.get(id);
    return read && shader && (shader->*setCode)(code.c_str());
}

template <class Object, class Table>
int registerIn(Quv& engine, Table& table, Object* made)
{
    osg::ref_ptr<Object> object = made;
    engine.ResourceContext_AddResource(object.get());
    return table.addObject(object.get());
}

} // namespace

// --- Shaders ---

int Quv::AddShader(int flags) { return registerIn(*this, engineContext().shaders, new QuvShader(flags)); }

// The shader stays on the state sets that hold it.
bool Quv::Shader_Remove(int id) { return quvRemoveFromTable(*this, engineContext().shaders, id); }

bool Quv::Shader_LoadVertexFile(int id, const char* file)
{
    return loadStageFile(id, file, "vertex", &QuvShader::setVertexCode);
}

bool Quv::Shader_LoadFragmentFile(int id, const char* file)
{
    return loadStageFile(id, file, "fragment", &QuvShader::setFragmentCode);
}

bool Quv::Shader_LoadGeometryFile(int id, const char* file)
{
    return loadStageFile(id, file, "geometry", &QuvShader::setGeometryCode);
}

bool Quv::Shader_LoadVertexCode(int id, const char* code)
{
    return withShader(id, false, [code](QuvShader& s) { return s.setVertexCode(code); });
}

bool Quv::Shader_LoadFragmentCode(int id, const char* code)
{
    return withShader(id, false, [code](QuvShader& s) { return s.setFragmentCode(code); });
}

bool Quv::Shader_LoadGeometryCode(int id, const char* code)
{
    return withShader(id, false, [code](QuvShader& s) { return s.setGeometryCode(code); });
}

void Quv::Shader_AddUniform(int id, int uniformId)
{
    QuvUniform* uniform = engineContext().uniforms.get(uniformId);
    if (QuvShader* shader = uniform ? engineContext().shaders.get(id) : nullptr)
        shader->addUniform(uniform);
}

void Quv::Shader_RemoveUniform(int id, int uniformId)
{
    QuvUniform* uniform = engineContext().uniforms.get(uniformId);
    if (QuvShader* shader = uniform ? engineContext().shaders.get(id) : nullptr)
        shader->removeUniform(uniform);
}

void Quv::Shader_SetAttribute(int id, const char* name, int index)
{
    withShader(id, 0, [=](QuvShader& s) {
        s.setAttribute(name, index);
        return 0;
    });
}

void Quv::Shader_Unapply(int id)
{
    withShader(id, 0, [](QuvShader& s) {
        s.unapplyAll();
        return 0;
    });
}

// --- Uniforms ---

int Quv::AddUniform(const char* name, int type, int count)
{
    return registerIn(*this, engineContext().uniforms, new QuvUniform(name, type, count));
}

bool Quv::Uniform_Remove(int id)
{
    QuvUniform* uniform = engineContext().uniforms.get(id);
    if (!uniform)
        return false;
    osg::ref_ptr<QuvUniform> held = uniform;
    Linkable_Unlink(uniform);
    return quvRemoveFromTable(*this, engineContext().uniforms, id);
}

void Quv::Uniform_Unapply(int id)
{
    withUniform(id, 0, [](QuvUniform& u) {
        u.unapply();
        return 0;
    });
}

void Quv::Uniform_SetName(int id, const char* name)
{
    withUniform(id, 0, [name](QuvUniform& u) {
        u.setName(name);
        return 0;
    });
}

const char* Quv::Uniform_GetName(int id)
{
    return withUniform(id, static_cast<const char*>(nullptr),
                       [](QuvUniform& u) { return u.getUniform()->getName().c_str(); });
}

int Quv::Uniform_GetDataType(int id)
{
    return withUniform(id, -1, [](QuvUniform& u) { return QuvUniform::uniformTypeFromGL(u.getUniform()->getType()); });
}

int Quv::Uniform_GetArraySize(int id)
{
    return withUniform(id, 0, [](QuvUniform& u) { return static_cast<int>(u.getUniform()->getNumElements()); });
}

void Quv::Uniform_SetValue(int id, int index, bool* values)
{
    withUniform(id, false, [=](QuvUniform& u) { return u.setBoolElement(index, values); });
}

void Quv::Uniform_SetValue(int id, int index, int* values)
{
    withUniform(id, false, [=](QuvUniform& u) { return u.setIntElement(index, values); });
}

void Quv::Uniform_SetValue(int id, int index, float* values)
{
    withUniform(id, false, [=](QuvUniform& u) { return u.setFloatElement(index, values); });
}

int Quv::Uniform_GetValue(int id, int index, bool* out)
{
    return withUniform(id, 0, [=](QuvUniform& u) { return u.getBoolElement(index, out); });
}

int Quv::Uniform_GetValue(int id, int index, int* out)
{
    return withUniform(id, 0, [=](QuvUniform& u) { return u.getIntElement(index, out); });
}

int Quv::Uniform_GetValue(int id, int index, float* out)
{
    return withUniform(id, 0, [=](QuvUniform& u) { return u.getFloatElement(index, out); });
}
