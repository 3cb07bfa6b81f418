// The Node_ members of the facade that act on one existing node.

#include "core/Quv.h"

#include "core/FiniteArguments.h"
#include "core/QuvGlobalState.h"
#include "effects/core/QuvEffect.h"
#include "effects/core/QuvEffectComposer.h"
#include "effects/textures/QuvShader.h"
#include "effects/textures/QuvTexture.h"
#include "effects/textures/QuvUniform.h"
#include "gui/QuvSplashScreenManager.h"
#include "scene/QuvFacadeLookup.h"

#include <algorithm>
#include <initializer_list>

namespace {

void fill(float* out, std::initializer_list<float> values)
{
    std::copy(values.begin(), values.end(), out);
}

const std::initializer_list<float> kZero3 = {0.0f, 0.0f, 0.0f};
const std::initializer_list<float> kZero4 = {0.0f, 0.0f, 0.0f, 0.0f};
const std::initializer_list<float> kIdentityQuat = {0.0f, 0.0f, 0.0f, 1.0f};

// The texture a texture member names; source kind 3 means no texture.
QuvTexture* textureOf(Quv& engine, int texture, int kind)
{
    return kind == 3 ? nullptr : engine.Tex_Get(texture, kind);
}


// The object of the kind under the id of a table of plain engine objects; null
// when the id is free or names another kind.
template <class T, class Table>
T* tableObject(Table& table, int id)
{
    return dynamic_cast<T*>(table.get(id));
}

QuvUniform* uniformOf(int id) { return tableObject<QuvUniform>(engineContext().uniforms, id); }

template <class T, class Setter>
void setNewUniform(int id, const char* uniform, int typeCode, const T* values, const char* name, int flags,
                   Setter set)
{
    quvWithNode(id, [&](QuvNode& node) {
        osg::ref_ptr<QuvUniform> made = new QuvUniform(uniform, typeCode, 1);
        set(*made, values);
        node.SetUniform(made.get(), name, flags);
    });
}

} // namespace

QuvNode* Quv::Node_Get(int id) { return quvFindNode(id); }

int Quv::Node_GetType(int id)
{
    return quvNodeResult(id, -1, [](QuvNode& n) { return n.GetType(); });
}

// A hint walks the node's graph, which a script thread let in could change
// under it: it runs with the bracket closed.
void Quv::Node_Hint(int id, int hint, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.Hint(hint, name, flags); });
}

// Saving takes the engine's callbacks and effects off the node's graph while
// the writer walks it: no script thread may run meanwhile, so there is no
// bracket.
bool Quv::Node_Save(int id, const char* fileName)
{
    osg::ref_ptr<QuvNode> node = quvFindNode(id);
    if (!node)
        return false;
    Log_Print(-1, "Saving Model: %s\n", fileName ? fileName : "");
    const bool saved = node->Save(fileName);
    clearSplashStatus();
    return saved;
}

// --- Placement ---

void Quv::Node_SetTranslation(int id, float x, float y, float z, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetPosition(x, y, z, mode); });
}

void Quv::Node_GetTranslation(int id, float* out, int mode)
{
    fill(out, kZero3);
    quvWithNode(id, [&](QuvNode& n) { n.GetPosition(out, mode); });
}

void Quv::Node_SetRotationAxisAngle(int id, float x, float y, float z, float angle, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAxisAngle(x, y, z, angle, mode); });
}

void Quv::Node_GetAxisAngle(int id, float* out, int mode)
{
    fill(out, {0.0f, 1.0f, 0.0f, 0.0f});
    quvWithNode(id, [&](QuvNode& n) { n.GetAxisAngle(out, mode); });
}

void Quv::Node_SetRotationQuat(int id, float x, float y, float z, float w, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetQuat(x, y, z, w, mode); });
}

void Quv::Node_GetQuat(int id, float* out, int mode)
{
    fill(out, kIdentityQuat);
    quvWithNode(id, [&](QuvNode& n) { n.GetQuat(out, mode); });
}

void Quv::Node_SetRotationEuler(int id, float yaw, float pitch, float roll, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetEuler(yaw, pitch, roll, mode); });
}

void Quv::Node_GetEuler(int id, float* out, int mode)
{
    fill(out, kZero3);
    quvWithNode(id, [&](QuvNode& n) { n.GetEuler(out, mode); });
}

void Quv::Node_SetLookAt(int id, float x, float y, float z, float roll, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.LookAt(x, y, z, roll, mode); });
}

void Quv::Node_GetLookVector(int id, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f});
    quvWithNode(id, [&](QuvNode& n) { n.GetVector(out, mode); });
}

void Quv::Node_SetScale(int id, float x, float y, float z, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetScale(x, y, z, mode); });
}

void Quv::Node_GetScale(int id, float* out, int mode)
{
    fill(out, {1.0f, 1.0f, 1.0f});
    quvWithNode(id, [&](QuvNode& n) { n.GetScale(out, mode); });
}

void Quv::Node_SetCenter(int id, float x, float y, float z)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetCenter(x, y, z); });
}

void Quv::Node_GetCenter(int id, float* out, int mode)
{
    fill(out, kZero3);
    quvWithNode(id, [&](QuvNode& n) { n.GetCenter(out, mode); });
}

void Quv::Node_SetMatrix(int id, const float* m, int mode, const char* name)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetMatrix(m, mode, name); });
}

void Quv::Node_GetMatrix(int id, float* out, int mode, const char* name)
{
    fill(out, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    quvWithNode(id, [&](QuvNode& n) { n.GetMatrix(out, mode, name); });
}

void Quv::Node_SetBillboard(int id, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBillboard(mode); });
}

int Quv::Node_GetBillboard(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetBillboard(); });
}

void Quv::Node_SetAutoScale(int id, int value)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAutoScale(value); });
}

int Quv::Node_GetAutoScale(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetAutoScale(); });
}

void Quv::Node_SetReferenceFrame(int id, int frame)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetReferenceFrame(frame); });
}

int Quv::Node_GetReferenceFrame(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetReferenceFrame(); });
}

void Quv::Node_SetVisible(int id, int value, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetVisible(value, name, flags); });
}

bool Quv::Node_GetVisible(int id, const char* name, int flags)
{
    return quvNodeResult(id, false, [&](QuvNode& n) { return n.GetVisible(name, flags); });
}

void Quv::Node_GetBoundingBox(int id, float* out, int mode, const char* name, int flags)
{
    fill(out, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    quvWithNode(id, [&](QuvNode& n) { n.GetBoundingBox(out, mode, name, flags); });
}

void Quv::Node_GetBoundingSphere(int id, float* out, int mode, const char* name, int flags)
{
    fill(out, kZero4);
    quvWithNode(id, [&](QuvNode& n) { n.GetBoundingSphere(out, mode, name, flags); });
}

void Quv::Node_SetBoxTransform(int id, unsigned bits)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBoxTransform(bits); });
}

unsigned Quv::Node_GetBoxTransform(int id)
{
    return quvNodeResult(id, 0u, [](QuvNode& n) { return n.GetBoxTransform(); });
}

void Quv::Node_SetBoxPivot(int id, float x, float y)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBoxPivot(x, y); });
}

void Quv::Node_GetBoxPivot(int id, float* out)
{
    fill(out, {0.0f, 0.0f});
    quvWithNode(id, [&](QuvNode& n) { n.GetBoxPivot(out); });
}

void Quv::Node_SetBoxAnchor(int id, float left, float bottom, float right, float top)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBoxAnchor(left, bottom, right, top); });
}

void Quv::Node_GetBoxAnchor(int id, float* out)
{
    fill(out, kZero4);
    quvWithNode(id, [&](QuvNode& n) { n.GetBoxAnchor(out); });
}

void Quv::Node_SetBoxOffset(int id, float left, float bottom, float right, float top)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBoxOffset(left, bottom, right, top); });
}

void Quv::Node_GetBoxOffset(int id, float* out)
{
    fill(out, kZero4);
    quvWithNode(id, [&](QuvNode& n) { n.GetBoxOffset(out); });
}

// --- Render limits ---

void Quv::Node_SetRenderLimitMode(int id, int bits)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetRenderLimitMode(bits); });
}

void Quv::Node_SetRenderToWindowMode(int id, int mode, bool renderNodeException)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetRenderToWindowMode(mode, renderNodeException); });
}

void Quv::Node_AddRenderToWindow(int id, int windowId)
{
    if (!QuvEngineState::get().context().windows.valid(windowId))
        return;
    quvWithNode(id, [&](QuvNode& n) { n.AddRenderToWindow(windowId); });
}

void Quv::Node_SetRenderToRenderNodeMode(int id, int mode, bool renderNodeOnly)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetRenderToRenderNodeMode(mode, renderNodeOnly); });
}

void Quv::Node_AddRenderToRenderNode(int id, int renderNodeId)
{
    QuvNode* renderNode = quvFindNode(renderNodeId);
    if (!renderNode || renderNode->GetType() != 16)
        return;
    quvWithNode(id, [&](QuvNode& n) { n.AddRenderToRenderNode(renderNodeId); });
}

// --- State, textures, shaders and effects ---

void Quv::Node_SetOpMode(int id, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetOpMode(mode); });
}

int Quv::Node_GetOpMode(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetOpMode(); });
}

int Quv::Node_GetAsyncStatus(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetAsyncStatus(); });
}

const char* Quv::Node_GetFilename(int id)
{
    return quvNodeResult(id, static_cast<const char*>(nullptr), [](QuvNode& n) { return n.GetFilename(); });
}

void Quv::Node_ClearAttribute(int id, int type, const char* name, int member, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.ClearAttribute(type, name, member, flags); });
}

void Quv::Node_ClearUniform(int id, const char* uniform, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.ClearUniform(uniform, name, flags); });
}

void Quv::Node_ClearEffect(int id, const char* effect, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.ClearEffect(effect, name, flags); });
}

void Quv::Node_DisableEffect(int id, const char* effectType, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.DisableEffect(effectType, name, flags); });
}

void Quv::Node_SetMode(int id, const char* name, int mode, bool value, int flags, int unit)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetMode(name, mode, value, flags, unit); });
}

void Quv::Node_SetDrawOrder(int id, int binNumber, const char* name, int binKind, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetDrawOrder(binNumber, name, binKind, flags); });
}

void Quv::Node_SetNodeMask(int id, unsigned mask, const char* name, int operation, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetNodeMask(mask, name, operation, flags); });
}

unsigned Quv::Node_GetNodeMask(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0u, [&](QuvNode& n) { return n.GetNodeMask(name, flags); });
}

void Quv::Node_SetZOffset(int id, float units, float factor, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetZOffset(units, factor, name, flags); });
}

void Quv::Node_SetAppearance(int id, unsigned bits, const char* name, int unit, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAppearance(bits, name, unit, flags); });
}

void Quv::Node_SetColor(int id, float r, float g, float b, const char* name, int mode, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetColor(r, g, b, name, mode, flags); });
}

void Quv::Node_GetColor(int id, float* out, const char* name, int mode, int flags)
{
    fill(out, kIdentityQuat);
    quvWithNode(id, [&](QuvNode& n) { n.GetColor(out, name, mode, flags); });
}

void Quv::Node_SetAlpha(int id, float alpha, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAlpha(alpha, name, flags); });
}

float Quv::Node_GetAlpha(int id, const char* name, int flags)
{
    return quvNodeResult(id, 1.0f, [&](QuvNode& n) { return n.GetAlpha(name, flags); });
}

void Quv::Node_SetTextureBlend(int id, const QuvTextureCombiner* combiner, const char* name, int unit, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetTextureBlend(combiner, name, unit, flags); });
}

void Quv::Node_SetTextureGen(int id, const QuvTextureGen* gen, const char* name, int unit, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetTextureGen(gen, name, unit, flags); });
}

void Quv::Node_SetTextureMatrix(int id, const float* m, bool scaleByRect, const char* name, int unit, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetTexMat(m, scaleByRect, name, unit, flags); });
}

void Quv::Node_SetTextureAnisotropy(int id, float value, const char* name, int unit, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetTexAnisotropy(value, name, unit, flags); });
}

void Quv::Node_SetTexQuadDisplayMode(int id, int mode, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetTexQuadDisplayMode(mode, name, flags); });
}

int Quv::Node_GetTexQuadDisplayMode(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetTexQuadDisplayMode(name, flags); });
}

void Quv::Node_SetCullFace(int id, int mode, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetCullFace(mode, name, flags); });
}

void Quv::Node_SetDepthFunc(int id, int function, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetDepthFunc(function, name, flags); });
}

void Quv::Node_SetDepthRange(int id, float nearValue, float farValue, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetDepthRange(nearValue, farValue, name, flags); });
}

void Quv::Node_SetAlphaFunc(int id, int function, float reference, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAlphaFunc(function, reference, name, flags); });
}

void Quv::Node_SetBlendFunc(int id, int source, int destination, int sourceAlpha, int destinationAlpha,
                            const char* name, int flags)
{
    quvWithNode(id,
                [&](QuvNode& n) { n.SetBlendFunc(source, destination, sourceAlpha, destinationAlpha, name, flags); });
}

void Quv::Node_SetBlendColor(int id, float r, float g, float b, float a, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBlendColor(r, g, b, a, name, flags); });
}

void Quv::Node_SetStencilFunc(int id, const QuvStencilFunc* stencil, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetStencilFunc(stencil, name, flags); });
}

void Quv::Node_SetPolygonMode(int id, int mode, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetPolygonMode(mode, name, flags); });
}

void Quv::Node_SetLineWidth(int id, float width, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetLineWidth(width, name, flags); });
}

void Quv::Node_SetPointSize(int id, float size, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetPointSize(size, name, flags); });
}

void Quv::Node_SetClipPlane(int id, int plane, float a, float b, float c, float d, int mode, const char* name,
                            int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetClipPlane(plane, a, b, c, d, mode, name, flags); });
}

void Quv::Node_SetTexture(int id, int texture, const char* name, int unit, int sourceUnit,
                          const char* uniformName, int kind, int flags)
{
    quvWithNode(id, [&](QuvNode& n) {
        QuvTexture* found = textureOf(*this, texture, kind);
        if (found || kind == 3)
            n.SetTexture(found, name, unit, sourceUnit, uniformName, flags);
    });
}

void Quv::Node_SetScreenGrabTexture(int id, int texture, int kind, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) {
        QuvTexture* found = textureOf(*this, texture, kind);
        if (found || kind == 3)
            n.SetScreenGrabTexture(found, name, flags);
    });
}

void Quv::Node_SetBumpMap(int id, int texture, const char* name, int unused, int light, int kind)
{
    quvWithNode(id, [&](QuvNode& n) {
        if (QuvTexture* found = Tex_Get(texture, kind))
            n.SetBumpMap(found, name, unused, light);
    });
}

void Quv::Node_UnapplyTexture(int id, int texture, int kind, int unit, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) {
        if (QuvTexture* found = Tex_Get(texture, kind))
            n.RemoveTexture(found, unit, name, flags);
    });
}

void Quv::Node_ApplyUniform(int id, int uniform, const char* name, int flags)
{
    QuvUniform* found = uniformOf(uniform);
    if (found)
        quvWithNode(id, [&](QuvNode& n) { n.SetUniform(found, name, flags); });
}

void Quv::Node_UnapplyUniform(int id, int uniform, const char* name, int flags)
{
    QuvUniform* found = uniformOf(uniform);
    if (found)
        quvWithNode(id, [&](QuvNode& n) { n.RemoveUniform(found, name, flags); });
}

void Quv::Node_ApplyShader(int id, int shader, const char* name, int flags)
{
    if (QuvShader* found = tableObject<QuvShader>(engineContext().shaders, shader))
        quvWithNode(id, [&](QuvNode& n) { n.SetShader(found, name, flags); });
}

void Quv::Node_UnapplyShader(int id, int shader, const char* name, int flags)
{
    if (QuvShader* found = tableObject<QuvShader>(engineContext().shaders, shader))
        quvWithNode(id, [&](QuvNode& n) { n.RemoveShader(found, name, flags); });
}

void Quv::Node_ApplyEffect(int id, int effect, const char* name, int flags)
{
    if (QuvEffect* found = tableObject<QuvEffect>(engineContext().effects, effect))
        quvWithNode(id, [&](QuvNode& n) { n.SetEffect(found, name, flags); });
}

void Quv::Node_UnapplyEffect(int id, int effect, const char* name, int flags)
{
    if (QuvEffect* found = tableObject<QuvEffect>(engineContext().effects, effect))
        quvWithNode(id, [&](QuvNode& n) { n.RemoveEffect(found, name, flags); });
}

void Quv::Node_ApplyEffectComposer(int id, int composer, const char* name, int flags)
{
    QuvEffectComposer* found = tableObject<QuvEffectComposer>(engineContext().effectComposers, composer);
    if (!found || !quvFindNode(id))
        return;
    QuvGlobalState::get().initShaderComposer();
    quvWithNode(id, [&](QuvNode& n) { n.SetEffectComposer(found, name, flags); });
}

void Quv::Node_UnapplyEffectComposer(int id, int composer, const char* name, int flags)
{
    if (QuvEffectComposer* found = tableObject<QuvEffectComposer>(engineContext().effectComposers, composer))
        quvWithNode(id, [&](QuvNode& n) { n.RemoveEffectComposer(found, name, flags); });
}

void Quv::Node_ApplyVertexProgram(int id, int program, const char* name, int flags)
{
    if (osg::VertexProgram* found = engineContext().vertexPrograms.get(program))
        quvWithNode(id, [&](QuvNode& n) { n.SetVertexProgram(found, name, flags); });
}

void Quv::Node_ApplyFragmentProgram(int id, int program, const char* name, int flags)
{
    if (osg::FragmentProgram* found = engineContext().fragmentPrograms.get(program))
        quvWithNode(id, [&](QuvNode& n) { n.SetFragmentProgram(found, name, flags); });
}

// An unknown composer id still generates, without a composer.
void Quv::Node_GenerateEffects(int id, int composer, int mode, const char* name, int flags)
{
    if (!quvFindNode(id))
        return;
    QuvEffectComposer* found = tableObject<QuvEffectComposer>(engineContext().effectComposers, composer);
    if (found)
        QuvGlobalState::get().initShaderComposer();
    quvWithNode(id, [&](QuvNode& n) { n.GenerateEffects(found, mode, name, flags); });
}

void Quv::Node_SetUniformBool(int id, const char* uniform, int typeCode, const bool* values, const char* name,
                              int flags)
{
    setNewUniform(id, uniform, typeCode, values, name, flags,
                  [](QuvUniform& u, const bool* v) { u.setBoolElement(0, v); });
}

void Quv::Node_SetUniformInt(int id, const char* uniform, int typeCode, const int* values, const char* name,
                             int flags)
{
    setNewUniform(id, uniform, typeCode, values, name, flags,
                  [](QuvUniform& u, const int* v) { u.setIntElement(0, v); });
}

void Quv::Node_SetUniformFloat(int id, const char* uniform, int typeCode, const float* values, const char* name,
                               int flags)
{
    setNewUniform(id, uniform, typeCode, values, name, flags,
                  [](QuvUniform& u, const float* v) { u.setFloatElement(0, v); });
}

// --- Queries and whole-node operations ---

void Quv::Node_GetStats(int id, QuvNodeStats& stats, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.GetStats(stats, name, flags); });
}

void Quv::Node_GetNodeNames(int id, const char* name, unsigned kinds, std::list<std::string>& names, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.GetSubNodeNames(name, kinds, names, flags); });
}

void Quv::Node_GetDescriptionList(int id, const char* name, std::list<std::string>& descriptions, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.GetDescriptionList(name, descriptions, flags); });
}

void Quv::Node_GetDescriptionMap(int id, const char* name, std::map<std::string, std::list<std::string>>& descriptions,
                                 int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.GetDescriptionMap(name, descriptions, flags); });
}

void Quv::Node_Optimize(int id, int options)
{
    quvWithNode(id, [&](QuvNode& n) { n.Optimize(options); });
}

void Quv::Node_CommandParticleSystem(int id, int command, float x, float y, float z, const char* name, int flags)
{
    // Command 1 emits x particles.
    if (command == 1 && !quv::acceptFinite("Node_CommandParticleSystem", {x}))
        return;
    quvWithNode(id, [&](QuvNode& n) { n.CommandParticleSystem(command, x, y, z, name, flags); });
}

// --- Physics ---

void Quv::Node_Reset(int id)
{
    quvWithNode(id, [](QuvNode& n) { n.ResetPhysics(); });
}

void Quv::Node_CommandPhysics(int id, quv::Data& data)
{
    quvWithNode(id, [&](QuvNode& n) { n.CommandPhysics(data); });
}

void Quv::Node_CommandShape(int id, int shape, quv::Data& data)
{
    quvWithNode(id, [&](QuvNode& n) { n.CommandShape(shape, data); });
}

void Quv::Node_ApplyForce(int id, float x, float y, float z, float value, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.ApplyForce(x, y, z, value, mode); });
}

void Quv::Node_ApplyForceAtPosition(int id, float x, float y, float z, float value, int mode, float px, float py,
                                    float pz, int positionMode)
{
    quvWithNode(id, [&](QuvNode& n) { n.ApplyForceAtPosition(x, y, z, value, mode, px, py, pz, positionMode); });
}

void Quv::Node_ApplyTorque(int id, float x, float y, float z, float value, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.ApplyTorque(x, y, z, value, mode); });
}

void Quv::Node_SetVelocity(int id, float x, float y, float z, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetLinearVelocity(x, y, z, mode); });
}

void Quv::Node_GetVelocity(int id, float* out, int mode)
{
    fill(out, kZero3);
    quvWithNode(id, [&](QuvNode& n) { n.GetLinearVelocity(out, mode); });
}

void Quv::Node_SetAngularVelocity(int id, float x, float y, float z, int mode)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAngularVelocity(x, y, z, mode); });
}

void Quv::Node_GetAngluarVelocity(int id, float* out, int mode)
{
    fill(out, kZero3);
    quvWithNode(id, [&](QuvNode& n) { n.GetAngularVelocity(out, mode); });
}

void Quv::Node_SetShapePosition(int id, int shape, float x, float y, float z)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetShapePosition(shape, x, y, z); });
}

void Quv::Node_GetShapePosition(int id, int shape, float* out)
{
    fill(out, kZero3);
    quvWithNode(id, [&](QuvNode& n) { n.GetShapePosition(shape, out); });
}

void Quv::Node_SetShapeRotation(int id, int shape, float x, float y, float z, float w)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetShapeRotation(shape, x, y, z, w); });
}

void Quv::Node_GetShapeRotation(int id, int shape, float* out)
{
    fill(out, kIdentityQuat);
    quvWithNode(id, [&](QuvNode& n) { n.GetShapeRotation(shape, out); });
}

void Quv::Node_SetShapeMaterial(int id, int shape, int property, float value)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetShapeMaterial(shape, property, value); });
}

float Quv::Node_GetShapeMaterial(int id, int shape, int property)
{
    return quvNodeResult(id, 0.0f, [&](QuvNode& n) { return n.GetShapeMaterial(shape, property); });
}

int Quv::Node_GetShapeType(int id, int shape)
{
    return quvNodeResult(id, -1, [&](QuvNode& n) { return n.GetShapeType(shape); });
}

void Quv::Node_GetPhysicsShapes(int id, std::list<int>& shapes)
{
    quvWithNode(id, [&](QuvNode& n) { n.GetPhysicsShapes(shapes); });
}

// --- Kind properties and text ---

void Quv::Node_SetProperty(int id, const char* property, float* values, int count)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetProperty(property, values, count); });
}

int Quv::Node_GetProperty(int id, const char* property, float* values, int count)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetProperty(property, values, count); });
}

void Quv::Node_SetEncoding(int id, int encoding)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetEncoding(encoding); });
}

int Quv::Node_GetEncoding(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetEncoding(); });
}

void Quv::Node_SetText(int id, const char* text)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetText(text); });
}

const char* Quv::Node_GetText(int id)
{
    return quvNodeResult(id, static_cast<const char*>(nullptr), [](QuvNode& n) { return n.GetText(); });
}

void Quv::Node_SetAlignment(int id, int alignment, const char* part)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAlignment(alignment, part); });
}

int Quv::Node_GetAlignment(int id, const char* part)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetAlignment(part); });
}

void Quv::Node_SetTextOverflow(int id, int bits, const char* unused)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetTextOverflow(bits, unused); });
}

int Quv::Node_GetTextOverflow(int id, const char* unused)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetTextOverflow(unused); });
}

void Quv::Node_SetFontHint(int id, int bits, int operation)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetFontHint(bits, operation); });
}

int Quv::Node_GetFontHint(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetFontHint(); });
}

void Quv::Node_SetFont(int id, const char* font)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetFont(font); });
}

const char* Quv::Node_GetFont(int id)
{
    return quvNodeResult(id, static_cast<const char*>(nullptr), [](QuvNode& n) { return n.GetFont(); });
}

void Quv::Node_SetFontSize(int id, int size)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetFontSize(size); });
}

int Quv::Node_GetFontSize(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetFontSize(); });
}

void Quv::Node_SetResolution(int id, float resolution)
{
    // The resolution sizes every glyph image the font renders.
    if (!quv::acceptFinite("Node_SetResolution", {resolution}))
        return;
    quvWithNode(id, [&](QuvNode& n) { n.SetResolution(resolution); });
}

float Quv::Node_GetResolution(int id)
{
    return quvNodeResult(id, 0.0f, [](QuvNode& n) { return n.GetResolution(); });
}

void Quv::Node_SetLineSpacing(int id, float spacing)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetLineSpacing(spacing); });
}

float Quv::Node_GetLineSpacing(int id)
{
    return quvNodeResult(id, 0.0f, [](QuvNode& n) { return n.GetLineSpacing(); });
}

void Quv::Node_SetBackdrop(int id, int type)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBackdrop(type); });
}

int Quv::Node_GetBackdrop(int id)
{
    return quvNodeResult(id, 0, [](QuvNode& n) { return n.GetBackdrop(); });
}

void Quv::Node_SetBackdropOffset(int id, float offset)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetBackdropOffset(offset); });
}

float Quv::Node_GetBackdropOffset(int id)
{
    return quvNodeResult(id, 0.0f, [](QuvNode& n) { return n.GetBackdropOffset(); });
}

// --- Animation ---

void Quv::Node_GetAnimationNames(int id, std::list<std::string>& names, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.GetAnimationNames(names, name, flags); });
}

float Quv::Node_GetAnimationDuration(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0.0f, [&](QuvNode& n) { return n.GetAnimationDuration(name, flags); });
}

float Quv::Node_GetAnimationTime(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0.0f, [&](QuvNode& n) { return n.GetAnimationTime(name, flags); });
}

void Quv::Node_SetAnimationTime(int id, float time, const char* name, int flags)
{
    if (!quv::acceptFinite("Node_SetAnimationTime", {time}))
        return;
    quvWithNode(id, [&](QuvNode& n) { n.SetAnimationTime(time, name, flags); });
}

int Quv::Node_GetAnimationFrameCount(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetAnimationFrameCount(name, flags); });
}

int Quv::Node_GetAnimationFrame(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetAnimationFrame(name, flags); });
}

void Quv::Node_SetAnimationFrame(int id, int frame, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAnimationFrame(frame, name, flags); });
}

int Quv::Node_GetAnimationState(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetAnimationState(name, flags); });
}

void Quv::Node_SetAnimationState(int id, int state, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAnimationState(state, name, flags); });
}

float Quv::Node_GetAnimationSpeed(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0.0f, [&](QuvNode& n) { return n.GetAnimationSpeed(name, flags); });
}

void Quv::Node_SetAnimationSpeed(int id, float speed, const char* name, int flags)
{
    if (!quv::acceptFinite("Node_SetAnimationSpeed", {speed}))
        return;
    quvWithNode(id, [&](QuvNode& n) { n.SetAnimationSpeed(speed, name, flags); });
}

int Quv::Node_GetAnimationLoopMode(int id, const char* name, int flags)
{
    return quvNodeResult(id, 0, [&](QuvNode& n) { return n.GetAnimationLoopMode(name, flags); });
}

void Quv::Node_SetAnimationLoopMode(int id, int mode, const char* name, int flags)
{
    quvWithNode(id, [&](QuvNode& n) { n.SetAnimationLoopMode(mode, name, flags); });
}
