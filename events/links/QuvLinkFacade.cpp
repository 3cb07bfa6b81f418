// The facade members of links: creating, removing and running them, their
// settings and operators, and the removal of generic linkables with the
// unlinking that every removal of a linkable starts with.

#include "core/Quv.h"

#include "core/QuvCurrentContextScope.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "events/links/QuvLink.h"
#include "events/links/QuvLinkTable.h"
#include "events/links/QuvProxyLinkable.h"
#include "events/plugins/ExtensionObjects.h"
#include "events/links/QuvRemovalMark.h"
#include "render/QuvUser.h"

#include <osg/Matrixf>
#include <osg/Notify>
#include <osg/Quat>

#include <vector>

namespace {

QuvLink* findLink(int id) { return engineContext().links.get(id); }

// f(link) for the link of the id; nothing for an id that names no link.
template <class F>
void withLink(int id, F&& f)
{
    if (osg::ref_ptr<QuvLink> link = findLink(id))
        f(*link);
}

// f(link) for the link of the id; the fallback for an id that names no link.
template <class R, class F>
R linkResult(int id, R fallback, F&& f)
{
    osg::ref_ptr<QuvLink> link = findLink(id);
    return link ? f(*link) : fallback;
}

// Every link of the context in link order. Walked over a copy: a link's
// writes reach other subsystems, which may add or remove links.
void runLinks(QuvContext& c)
{
    std::vector<osg::ref_ptr<QuvLink>> order;
    order.reserve(c.linkOrder.size());
    for (const auto& entry : c.linkOrder)
        order.push_back(entry.object);
    for (const auto& link : order)
        link->update(false);
}

// The bone's pose as a single-precision matrix in the scene graph's frame.
osg::Matrixf bonePose(const float* t, const float* q)
{
    osg::Matrixf m = osg::Matrixf::rotate(osg::Quat(-q[0], -q[1], q[2], q[3]));
    m.setTrans(t[0], t[1], -t[2]);
    return m;
}

void runFaceLinks(Quv& engine, QuvContext& c)
{
    if (!c.linkTable || c.linkTable->entries().empty())
        return;
    const std::vector<QuvLinkTable::Entry> entries = c.linkTable->entries();
    QuvCurrentContextScope scope(c);
    for (const QuvLinkTable::Entry& e : entries)
    {
        if (e.kind != 0)
            continue;
        float headT[3], headQ[4], neckT[3], neckQ[4];
        engine.Bone_GetTranslation(e.headBone, headT, 7);
        engine.Bone_GetQuat(e.headBone, headQ, 7);
        engine.Bone_GetTranslation(e.neckBone, neckT, 7);
        engine.Bone_GetQuat(e.neckBone, neckQ, 7);
        const osg::Matrixf neck = bonePose(neckT, neckQ) * osg::Matrixf::inverse(bonePose(headT, headQ));
        engine.Face_SetNeckTransform(e.face, neck.ptr());
        engine.Node_SetTranslation(e.face, headT[0], headT[1], headT[2], 0);
        engine.Node_SetRotationQuat(e.face, headQ[0], headQ[1], headQ[2], headQ[3], 0);
    }
}

} // namespace

// --- The frame step ---

void Quv::Link_Update(const quv::Event&)
{
    QuvUser::updateAll();
    QuvEngineState& s = QuvEngineState::get();
    s.contexts.forEach([](int, QuvContext* c) { runLinks(*c); });
    s.contexts.forEach([this](int, QuvContext* c) { runFaceLinks(*this, *c); });
}

// --- Creating, removing, unlinking ---

int Quv::Link_Create(quv::Linkable* source, quv::Linkable* destination, int priority)
{
    if (!source)
    {
        osg::notify(osg::FATAL) << "** ERROR: Link failed (source linkable is invalid)" << std::endl;
        return -1;
    }
    if (!destination)
    {
        osg::notify(osg::FATAL) << "** ERROR: Link failed (destination linkable is invalid)" << std::endl;
        return -1;
    }
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvLink> link = new QuvLink(source, destination, Cluster_GetMask());
    c.linkOrder.add(link.get(), priority);
    ResourceContext_AddResource(link.get());
    return c.links.addObject(link.get());
}

bool Quv::Link_Remove(int id)
{
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvLink> link = c.links.get(id);
    if (!link)
        return false;
    QuvRemovalMark mark(link.get());
    if (!mark.owns())
        return false;
    Linkable_Unlink(link.get());
    c.linkOrder.remove(link.get());
    return quvRemoveFromTable(*this, c.links, id);
}

int Quv::Linkable_Add(quv::Linkable* linkable)
{
    if (!linkable)
        return -1;
    osg::ref_ptr<quv::Linkable> held = linkable;
    ResourceContext_AddResource(linkable);
    return engineContext().linkables.addObject(linkable);
}

bool Quv::Linkable_Remove(int id)
{
    QuvContext& c = engineContext();
    osg::ref_ptr<quv::Object> entry = c.linkables.get(id);
    if (!entry)
        return false;
    QuvRemovalMark mark(entry.get());
    if (!mark.owns())
        return false;
    if (auto* linkable = dynamic_cast<quv::Linkable*>(entry.get()))
        Linkable_Unlink(linkable);
    return quvRemoveFromTable(*this, c.linkables, id);
}

void Quv::Linkable_Unlink(const quv::Linkable* linkable)
{
    if (!linkable)
        return;
    QuvContext& c = engineContext();
    c.links.forEach([&](int id, QuvLink* link) {
        if (!QuvRemovalMark::isMarked(link) && (link->getSource() == linkable || link->getDestination() == linkable))
            Link_Remove(id);
    });
    auto standsFor = [linkable](quv::Object* object) {
        auto* proxy = dynamic_cast<QuvProxyLinkable*>(object);
        return proxy && !QuvRemovalMark::isMarked(object) && proxy->isProxyFor(linkable);
    };
    c.linkables.forEach([&](int id, quv::Object* object) {
        if (standsFor(object))
            Linkable_Remove(id);
    });
    c.extensionSensors.forEach([&](int id, quv::Object* object) {
        if (standsFor(object))
            Extension_RemoveSensor(id);
    });
}

// --- Running and settings ---

void Quv::Link_UpdateManual(int id)
{
    withLink(id, [](QuvLink& link) { link.update(true); });
}

void Quv::Link_SetSource(int id, quv::Linkable* source)
{
    withLink(id, [source](QuvLink& link) {
        if (source && source != link.getSource())
            link.setSource(source);
    });
}

quv::Linkable* Quv::Link_GetSource(int id)
{
    return linkResult(id, static_cast<quv::Linkable*>(nullptr), [](QuvLink& link) { return link.getSource(); });
}

void Quv::Link_SetDestination(int id, quv::Linkable* destination)
{
    withLink(id, [destination](QuvLink& link) {
        if (destination)
            link.setDestination(destination);
    });
}

quv::Linkable* Quv::Link_GetDestination(int id)
{
    return linkResult(id, static_cast<quv::Linkable*>(nullptr), [](QuvLink& link) { return link.getDestination(); });
}

void Quv::Link_SetEnabled(int id, int value)
{
    withLink(id, [value](QuvLink& link) { link.setEnabled(value == -1 ? !link.getEnabled() : value != 0); });
}

bool Quv::Link_GetEnabled(int id)
{
    return linkResult(id, false, [](QuvLink& link) { return link.getEnabled(); });
}

void Quv::Link_SetMask(int id, int mask)
{
    withLink(id, [mask](QuvLink& link) { link.setMask(mask); });
}

int Quv::Link_GetMask(int id)
{
    return linkResult(id, 0, [](QuvLink& link) { return link.getMask(); });
}

int Quv::Link_GetSourceMask(int id)
{
    return linkResult(id, 0, [](QuvLink& link) { return link.getSource() ? link.getSource()->getSourceType() : 0; });
}

int Quv::Link_GetDestinationMask(int id)
{
    return linkResult(id, 0, [](QuvLink& link) {
        return link.getDestination() ? link.getDestination()->getDestType() : 0;
    });
}

void Quv::Link_SetSourceMaskOverride(int id, int mask)
{
    withLink(id, [mask](QuvLink& link) { link.setSourceMaskOverride(mask); });
}

int Quv::Link_GetSourceMaskOverride(int id)
{
    return linkResult(id, 0, [](QuvLink& link) { return link.getSourceMaskOverride(); });
}

void Quv::Link_SetSourceFlag(int id, int mode)
{
    withLink(id, [mode](QuvLink& link) { link.setSourceFlag(mode); });
}

int Quv::Link_GetSourceFlag(int id)
{
    return linkResult(id, 0, [](QuvLink& link) { return link.getSourceFlag(); });
}

void Quv::Link_SetDestinationFlag(int id, int mode)
{
    withLink(id, [mode](QuvLink& link) { link.setDestinationFlag(mode); });
}

int Quv::Link_GetDestinationFlag(int id)
{
    return linkResult(id, 0, [](QuvLink& link) { return link.getDestinationFlag(); });
}

void Quv::Link_SetOffset(int id, float x, float y, float z)
{
    withLink(id, [=](QuvLink& link) { link.setOffset(x, y, z); });
}

void Quv::Link_GetOffset(int id, float* out)
{
    out[0] = out[1] = out[2] = 0.0f;
    withLink(id, [out](QuvLink& link) { link.getOffset(out); });
}

// --- Reset and operators ---

void Quv::Link_Reset(int id, int flags)
{
    withLink(id, [flags](QuvLink& link) { link.reset(flags); });
}

int Quv::Link_AddOperator(int id, int type, int priority, int stage)
{
    return linkResult(id, -1, [=](QuvLink& link) { return link.addOperator(type, priority, stage); });
}

void Quv::Link_RemoveOperator(int id, int index)
{
    withLink(id, [index](QuvLink& link) { link.removeOperator(index); });
}

void Quv::Link_SetOperator(int id, int index, float x, float y, float z, float w)
{
    withLink(id, [=](QuvLink& link) { link.setOperatorParameters(index, x, y, z, w); });
}

void Quv::Link_GetOperator(int id, int index, float* out)
{
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    withLink(id, [=](QuvLink& link) { link.getOperatorParameters(index, out); });
}
