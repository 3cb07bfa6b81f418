// The facade members of on-the-fly geometry: building a node on the calling
// thread's layer, and editing the vertices of a finished one.

#include "core/Quv.h"

#include "core/QuvContext.h"
#include "core/QuvEngineState.h"
#include "scene/QuvFacadeLookup.h"
#include "scene/QuvPrimitive.h"
#include "scene/QuvVertex.h"

#include <osg/GL>

#include <thread>

namespace {

// The primitive of the id; null for an id that names nothing or another kind.
QuvPrimitive* findPrimitive(int id)
{
    QuvNode* node = quvFindNode(id);
    return node && node->GetType() == 3 ? dynamic_cast<QuvPrimitive*>(node) : nullptr;
}

template <class F>
void withPrimitive(int id, F&& f)
{
    if (QuvPrimitive* primitive = findPrimitive(id))
        f(*primitive);
}

// Runs f on the calling thread's layer, when it has one.
template <class F>
void withThreadLayer(Quv& engine, F&& f)
{
    if (osg::ref_ptr<QuvPrimitive> layer = engine.getThreadLayer(false))
        f(*layer);
}

} // namespace

osg::ref_ptr<QuvPrimitive> Quv::getThreadLayer(bool create)
{
    QuvContext& c = engineContext();
    std::lock_guard<std::mutex> lock(c.primitivesLock);
    auto found = c.primitivesInProgress.find(std::this_thread::get_id());
    if (found != c.primitivesInProgress.end())
        return found->second;
    if (!create)
        return nullptr;
    osg::ref_ptr<QuvPrimitive> primitive = new QuvPrimitive;
    c.primitivesInProgress[std::this_thread::get_id()] = primitive;
    return primitive;
}

void Quv::endThreadLayer()
{
    QuvContext& c = engineContext();
    std::lock_guard<std::mutex> lock(c.primitivesLock);
    c.primitivesInProgress.erase(std::this_thread::get_id());
}

void Quv::OTF_StartLayer(int type, const char* name)
{
    getThreadLayer(true)->StartLayer(type, name);
}

void Quv::OTF_Vertex(float x, float y, float z)
{
    withThreadLayer(*this, [&](QuvPrimitive& layer) { layer.Vertex(x, y, z); });
}

void Quv::OTF_Normal(float x, float y, float z)
{
    withThreadLayer(*this, [&](QuvPrimitive& layer) { layer.Normal(x, y, z); });
}

void Quv::OTF_TexCoord(float s, float t, float r, int unit)
{
    withThreadLayer(*this, [&](QuvPrimitive& layer) { layer.TexCoord(s, t, r, unit); });
}

void Quv::OTF_VertexColor(float r, float g, float b, float a)
{
    withThreadLayer(*this, [&](QuvPrimitive& layer) { layer.VertexColor(r, g, b, a); });
}

void Quv::OTF_LineSize(float width)
{
    withThreadLayer(*this, [&](QuvPrimitive& layer) { layer.LineSize(width); });
}

void Quv::OTF_PointSize(float size)
{
    withThreadLayer(*this, [&](QuvPrimitive& layer) { layer.PointSize(size); });
}

int Quv::OTF_EndLayer(int index, int parent)
{
    osg::ref_ptr<QuvPrimitive> layer = getThreadLayer(false);
    if (!layer || !resolveNodeTarget(index, parent))
        return -1;
    layer->EndLayer();
    const int id = AddNode(layer.get(), index, parent);
    endThreadLayer();
    layer->SetMode(nullptr, GL_LIGHTING, false, 4, 0);
    return id;
}

void Quv::OTF_StartLayer(int id, int type, const char* name)
{
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.StartLayer(type, name); });
}

int Quv::OTF_AddVertex(int id, float x, float y, float z)
{
    QuvPrimitive* primitive = findPrimitive(id);
    return primitive ? primitive->AddVertex(x, y, z) : -1;
}

void Quv::OTF_RemoveVertex(int id, int index, int count)
{
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.RemoveVertex(index, count); });
}

int Quv::OTF_GetVertexCount(int id)
{
    QuvPrimitive* primitive = findPrimitive(id);
    return primitive ? primitive->GetVertexCount() : 0;
}

void Quv::OTF_SetVertex(int id, int index, float x, float y, float z, int mode)
{
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.SetVertex(index, x, y, z, mode); });
}

void Quv::OTF_GetVertex(int id, int index, float* out, int mode)
{
    out[0] = out[1] = out[2] = 0.0f;
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.GetVertex(index, out, mode); });
}

void Quv::OTF_SetNormal(int id, int index, float x, float y, float z, int mode)
{
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.SetNormal(index, x, y, z, mode); });
}

void Quv::OTF_GetNormal(int id, int index, float* out, int mode)
{
    out[0] = out[1] = out[2] = 0.0f;
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.GetNormal(index, out, mode); });
}

void Quv::OTF_SetTexCoord(int id, int index, float s, float t, float r, int unit)
{
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.SetTexCoord(index, s, t, r, unit); });
}

void Quv::OTF_GetTexCoord(int id, int index, float* out, int unit)
{
    out[0] = out[1] = out[2] = 0.0f;
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.GetTexCoord(index, out, unit); });
}

void Quv::OTF_SetVertexColor(int id, int index, float r, float g, float b, float a)
{
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.SetVertexColor(index, r, g, b, a); });
}

void Quv::OTF_GetVertexColor(int id, int index, float* out)
{
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    withPrimitive(id, [&](QuvPrimitive& primitive) { primitive.GetVertexColor(index, out); });
}

int Quv::OTF_GetVertexLinkable(int id, int index)
{
    QuvPrimitive* primitive = findPrimitive(id);
    osg::ref_ptr<QuvVertex> handle = primitive ? primitive->GetVertexLinkable(index) : nullptr;
    if (!handle)
        return -1;
    return handle->GetID() >= 0 ? handle->GetID() : Linkable_Add(handle.get());
}
