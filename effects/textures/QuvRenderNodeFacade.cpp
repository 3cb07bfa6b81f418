// The facade members of render nodes.

#include "core/Quv.h"

#include "effects/textures/QuvTexture.h"
#include "render/QuvRenderNode.h"
#include "render/QuvSceneData.h"
#include "scene/QuvFacadeLookup.h"

#include <algorithm>

namespace {

// The render node of the id; null for an id that names nothing or another kind.
QuvRenderNode* findRenderNode(int id)
{
    QuvNode* node = quvFindNode(id);
    return node && node->GetType() == 16 ? dynamic_cast<QuvRenderNode*>(node) : nullptr;
}

template <class F>
void withRenderNode(int id, F&& f)
{
    if (QuvRenderNode* node = findRenderNode(id))
        f(*node);
}

template <class R, class F>
R renderNodeResult(int id, R fallback, F&& f)
{
    QuvRenderNode* node = findRenderNode(id);
    return node ? f(*node) : fallback;
}

} // namespace

int Quv::AddRenderNode(int scene)
{
    if (!quvFindScene(scene))
        return -1;
    osg::ref_ptr<QuvRenderNode> node = new QuvRenderNode;
    return AddNode(node.get(), scene, -1);
}

void Quv::RenderNode_SetHUD(int id, float left, float right, float bottom, float top, bool quad)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetHUD(left, right, bottom, top, quad); });
}

void Quv::RenderNode_SetScene(int id, int scene, bool removeAll)
{
    withRenderNode(id, [&](QuvRenderNode& n) {
        QuvScene* found = quvFindScene(scene);
        n.SetScene(found ? found->GetWorldRoot() : nullptr, removeAll);
    });
}

int Quv::RenderNode_GetScene(int id)
{
    return renderNodeResult(id, -1, [](QuvRenderNode& n) {
        osg::Node* scene = n.GetScene();
        auto* data = scene ? dynamic_cast<QuvSceneData*>(scene->getUserData()) : nullptr;
        return data ? data->id : -1;
    });
}

void Quv::RenderNode_SetBuffer(int id, int buffer)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetBuffer(buffer); });
}

int Quv::RenderNode_GetBuffer(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetBuffer(); });
}

void Quv::RenderNode_SetImplicitBufferMask(int id, int flags, int operation)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetImplicitBufferMask(flags, operation); });
}

int Quv::RenderNode_GetImplicitBufferMask(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetImplicitBufferMask(); });
}

void Quv::RenderNode_SetClearMask(int id, int mask, int operation)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetClearMask(mask, operation); });
}

int Quv::RenderNode_GetClearMask(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetClearMask(); });
}

void Quv::RenderNode_SetClearColor(int id, float r, float g, float b, float a)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetClearColor(r, g, b, a); });
}

void Quv::RenderNode_GetClearColor(int id, float* out)
{
    const float opaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::copy(opaqueBlack, opaqueBlack + 4, out);
    withRenderNode(id, [&](QuvRenderNode& n) { n.GetClearColor(out); });
}

void Quv::RenderNode_SetRenderTexture(int id, int texture, int kind, int component, int face)
{
    withRenderNode(id, [&](QuvRenderNode& n) {
        if (kind == 3)
        {
            n.SetRenderTexture(nullptr, component, face);
            return;
        }
        if (QuvTexture* found = Tex_Get(texture, kind))
            n.SetRenderTexture(found, component, face);
    });
}

int Quv::RenderNode_GetRenderTexture(int id, int component, int& kind)
{
    kind = 0;
    return renderNodeResult(id, -1, [&](QuvRenderNode& n) {
        QuvTexture* texture = n.GetRenderTexture(component);
        return texture ? texture->GetID() : -1;
    });
}

void Quv::RenderNode_SetRenderTextureOffset(int, int, int) {}

void Quv::RenderNode_GetRenderTextureOffset(int, int* out)
{
    out[0] = 0;
    out[1] = 0;
}

void Quv::RenderNode_SetGenerateMipMaps(int id, bool on)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetGenerateMipMaps(on); });
}

bool Quv::RenderNode_GetGenerateMipMaps(int id)
{
    return renderNodeResult(id, false, [](QuvRenderNode& n) { return n.GetGenerateMipMaps(); });
}

void Quv::RenderNode_SetMultiSamples(int id, int samples)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetMultiSamples(samples); });
}

int Quv::RenderNode_GetMultiSamples(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetMultiSamples(); });
}

void Quv::RenderNode_SetViewport(int id, int x, int y, int width, int height)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetViewport(x, y, width, height); });
}

void Quv::RenderNode_GetViewport(int id, int* out)
{
    std::fill(out, out + 4, 0);
    withRenderNode(id, [&](QuvRenderNode& n) { n.GetViewport(out); });
}

void Quv::RenderNode_SetProjectionMatrix(int id, const float* matrix)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetProjectionMatrix(matrix); });
}

void Quv::RenderNode_GetProjectionMatrix(int id, float* out)
{
    for (int i = 0; i < 16; ++i)
        out[i] = i % 5 == 0 ? 1.0f : 0.0f;
    withRenderNode(id, [&](QuvRenderNode& n) { n.GetProjectionMatrix(out); });
}

void Quv::RenderNode_SetInheritView(int id, bool inherit, int order)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetInheritView(inherit, order); });
}

bool Quv::RenderNode_GetInheritView(int id)
{
    return renderNodeResult(id, false, [](QuvRenderNode& n) { return n.GetInheritView(); });
}

int Quv::RenderNode_GetInheritViewMultOrder(int id)
{
    return renderNodeResult(id, 1, [](QuvRenderNode& n) { return n.GetInheritViewMultOrder(); });
}

void Quv::RenderNode_SetAutoClip(int id, int mode)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetAutoClip(mode); });
}

int Quv::RenderNode_GetAutoClip(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetAutoClip(); });
}

void Quv::RenderNode_SetAutoAspectRatio(int id, int value)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetAutoAspectRatio(value); });
}

int Quv::RenderNode_GetAutoAspectRatio(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetAutoAspectRatio(); });
}

void Quv::RenderNode_SetCullMask(int id, unsigned mask, int operation)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetCullMask(mask, operation); });
}

unsigned Quv::RenderNode_GetCullMask(int id)
{
    return renderNodeResult(id, 0u, [](QuvRenderNode& n) { return n.GetCullMask(); });
}

void Quv::RenderNode_SetOrder(int id, int mode, int number)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetOrder(mode, number); });
}

int Quv::RenderNode_GetOrderMode(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetOrderMode(); });
}

int Quv::RenderNode_GetOrderNum(int id)
{
    return renderNodeResult(id, 0, [](QuvRenderNode& n) { return n.GetOrderNum(); });
}

void Quv::RenderNode_SetAutoCullMode(int id, int mode)
{
    withRenderNode(id, [&](QuvRenderNode& n) { n.SetAutoCullMode(mode != 0); });
}

void Quv::RenderNode_AddAutoCullNode(int id, int node)
{
    QuvNode* watched = quvFindNode(node);
    if (!watched)
        return;
    withRenderNode(id, [&](QuvRenderNode& n) { n.AddAutoCullNode(watched); });
}
