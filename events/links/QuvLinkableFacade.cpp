// The facade members that address linkables by (id, type), read and write
// them, and make and set the generic linkables of the linkable table.

#include "core/Quv.h"

#include "anim/QuvAvatar.h"
#include "anim/QuvBone.h"
#include "anim/paths/QuvAnimationPath.h"
#include "core/MatrixUtils.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvUniform.h"
#include "events/links/MouseLinkable.h"
#include "events/links/NullLinkable.h"
#include "events/links/QuvBlendLinkable.h"
#include "events/links/QuvFlagLinkable.h"
#include "events/links/QuvLink.h"
#include "events/links/QuvMergeLinkable.h"
#include "events/links/QuvProxyLinkable.h"
#include "events/plugins/ExtensionObjects.h"
#include "events/plugins/QuvPlugin.h"
#include "render/QuvView.h"
#include "render/QuvWindow.h"
#include "scene/QuvNode.h"

#include <osg/Notify>
#include <osg/Quat>

#include <algorithm>
#include <string>

namespace {

// The entry of a table as a linkable, or null.
template <class T>
quv::Linkable* linkableIn(const QuvIDTable<T>& table, int id)
{
    return dynamic_cast<quv::Linkable*>(table.get(id));
}

// The bone of the combined id (avatar node id * 256 + bone index), made on first use.
quv::Linkable* boneOf(int id)
{
    if (id < 0)
        return nullptr;
    auto* avatar = dynamic_cast<QuvAvatar*>(engineContext().nodes.get(id / 256));
    if (!avatar || avatar->GetType() != 2)
        return nullptr;
    QuvBone* bone = avatar->getBoneHandle(id % 256);
    if (bone)
        bone->SetID(id);
    return bone;
}

// The entry of the linkable table as a T, or null.
template <class T>
T* generic(int id)
{
    return dynamic_cast<T*>(engineContext().linkables.get(id));
}

// f(linkable) with a reference held for the call; nothing for a bad address.
template <class F>
void withLinkable(Quv& engine, int id, int type, F&& f)
{
    if (osg::ref_ptr<quv::Linkable> linkable = engine.Linkable_Get(id, type))
        f(*linkable);
}

void fill(float* out, std::initializer_list<float> values)
{
    std::copy(values.begin(), values.end(), out);
}

// Reads the orientation into q when the linkable offers one; false otherwise
// or when the read fails (q then keeps what it held).
bool readQuat(quv::Linkable& linkable, float* q, int mode)
{
    return (linkable.getSourceType() & 2) && linkable.getOrientation(q, mode);
}

int failed(const char* what)
{
    osg::notify(osg::FATAL) << "** ERROR: " << what << std::endl;
    return -1;
}

} // namespace

// --- Addressing ---

quv::Linkable* Quv::Linkable_Get(int id, int type)
{
    QuvContext& c = engineContext();
    switch (type)
    {
    case 0: return c.nodes.get(id);
    case 1: return linkableIn(c.views, id);
    case 2: return linkableIn(c.sensors, id);
    case 3: return linkableIn(c.extensionSensors, id);
    case 4: return linkableIn(c.paths, id);
    case 5: return boneOf(id);
    case 6: return linkableIn(c.uniforms, id);
    case 7: return linkableIn(c.linkables, id);
    case 8: return MouseLinkable::instance();
    case 19: return c.links.get(id);
    case 20: return NullLinkable::instance();
    case 22: return linkableIn(c.controlPoints, id);
    default: break;
    }
    if ((type >= 9 && type <= 18) || type == 21)
        if (QuvWindow* window = c.windows.get(id))
            return window->GetLinkable(type);
    return nullptr;
}

int Quv::Linkable_GetSourceMask(int id, int type)
{
    quv::Linkable* linkable = Linkable_Get(id, type);
    return linkable ? linkable->getSourceType() : 0;
}

int Quv::Linkable_GetDestMask(int id, int type)
{
    quv::Linkable* linkable = Linkable_Get(id, type);
    return linkable ? linkable->getDestType() : 0;
}

// --- Reading ---

void Quv::Linkable_GetPosition(int id, int type, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 0.0f});
    withLinkable(*this, id, type, [=](quv::Linkable& l) {
        if (l.getSourceType() & 1)
            l.getPosition(out, mode);
    });
}

void Quv::Linkable_GetScale(int id, int type, float* out, int mode)
{
    fill(out, {1.0f, 1.0f, 1.0f});
    withLinkable(*this, id, type, [=](quv::Linkable& l) {
        if (l.getSourceType() & 4)
            l.getScale(out, mode);
    });
}

void Quv::Linkable_GetQuat(int id, int type, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 0.0f, 1.0f});
    withLinkable(*this, id, type, [=](quv::Linkable& l) { readQuat(l, out, mode); });
}

void Quv::Linkable_GetAxisAngle(int id, int type, float* out, int mode)
{
    fill(out, {0.0f, 1.0f, 0.0f, 0.0f});
    withLinkable(*this, id, type, [=](quv::Linkable& l) {
        float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!readQuat(l, q, mode))
            return;
        double angle = 0.0, x = 0.0, y = 0.0, z = 0.0;
        osg::Quat(q[0], q[1], q[2], q[3]).getRotate(angle, x, y, z);
        fill(out, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                   static_cast<float>(angle * 180.0 / osg::PI)});
    });
}

void Quv::Linkable_GetEuler(int id, int type, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 0.0f});
    withLinkable(*this, id, type, [=](quv::Linkable& l) {
        float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (readQuat(l, q, mode))
            MatrixUtils::getEuler(osg::Matrixd::rotate(osg::Quat(q[0], q[1], q[2], q[3])), out);
    });
}

void Quv::Linkable_GetMatrix(int id, int type, float* out, int mode)
{
    const osg::Matrixf identity;
    std::copy(identity.ptr(), identity.ptr() + 16, out);
    withLinkable(*this, id, type, [=](quv::Linkable& l) { MatrixUtils::getLinkableMatrix(&l, out, 7, mode); });
}

void Quv::Linkable_GetLine(int id, int type, float* out, int mode, float length)
{
    fill(out, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    withLinkable(*this, id, type, [=](quv::Linkable& l) {
        float values[16];
        MatrixUtils::getLinkableMatrix(&l, values, 3, mode);
        const osg::Matrixf m(values);
        const osg::Vec3f start = m.getTrans();
        const osg::Vec3f end = (osg::Matrixf::translate(0.0f, 0.0f, length) * m).getTrans();
        fill(out, {start.x(), start.y(), start.z(), end.x(), end.y(), end.z()});
    });
}

// --- Writing ---

void Quv::Linkable_SetPosition(int id, int type, float x, float y, float z, int mode)
{
    withLinkable(*this, id, type, [=](quv::Linkable& l) { l.setPosition(x, y, z, mode); });
}

void Quv::Linkable_SetScale(int id, int type, float x, float y, float z, int mode)
{
    withLinkable(*this, id, type, [=](quv::Linkable& l) { l.setScale(x, y, z, mode); });
}

void Quv::Linkable_SetQuat(int id, int type, float x, float y, float z, float w, int mode)
{
    withLinkable(*this, id, type, [=](quv::Linkable& l) { l.setOrientation(x, y, z, w, mode); });
}

void Quv::Linkable_SetAxisAngle(int id, int type, float x, float y, float z, float angle, int mode)
{
    withLinkable(*this, id, type, [=](quv::Linkable& l) {
        const float radians = angle * 3.1415927f / 180.0f;
        osg::Quat q;
        q.makeRotate(radians, x, y, z);
        l.setOrientation(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                         static_cast<float>(q.w()), mode);
    });
}

void Quv::Linkable_SetEuler(int id, int type, float yaw, float pitch, float roll, int mode)
{
    withLinkable(*this, id, type, [=](quv::Linkable& l) {
        const osg::Quat q = MatrixUtils::quatFromEuler(yaw, pitch, roll);
        l.setOrientation(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                         static_cast<float>(q.w()), mode);
    });
}

void Quv::Linkable_SetMatrix(int id, int type, const float* m, int mode)
{
    withLinkable(*this, id, type, [=](quv::Linkable& l) { MatrixUtils::setLinkableMatrix(&l, m, 7, mode); });
}

// --- Generic linkables ---

int Quv::Linkable_CreateMerged(quv::Linkable* position, quv::Linkable* orientation)
{
    if (!position)
        return failed("Merge linkable failed (position linkable is invalid)");
    if (!orientation)
        return failed("Merge linkable failed (orientation linkable is invalid)");
    return Linkable_Add(new QuvMergeLinkable(position, orientation));
}

int Quv::Linkable_CreateFlagged(quv::Linkable* linkable, int flag)
{
    if (!linkable)
        return failed("Flagged linkable failed (linkable is invalid)");
    return Linkable_Add(new QuvFlagLinkable(linkable, flag));
}

int Quv::Linkable_CreateBlend(quv::Linkable* begin, quv::Linkable* end)
{
    if (!begin)
        return failed("Blend linkable failed (begin linkable is invalid)");
    if (!end)
        return failed("Blend linkable failed (end linkable is invalid)");
    return Linkable_Add(new QuvBlendLinkable(begin, end));
}

void Quv::ProxyLinkable_SetLinkable(int id, int index, quv::Linkable* linkable)
{
    if (QuvProxyLinkable* proxy = generic<QuvProxyLinkable>(id))
        if (linkable)
            proxy->setProxy(index, linkable);
}

quv::Linkable* Quv::ProxyLinkable_GetLinkable(int id, int index)
{
    QuvProxyLinkable* proxy = generic<QuvProxyLinkable>(id);
    return proxy ? proxy->getProxy(index) : nullptr;
}

void Quv::FlagLinkable_SetFlag(int id, int flag)
{
    if (QuvFlagLinkable* flagged = generic<QuvFlagLinkable>(id))
        flagged->setFlag(flag);
}

int Quv::FlagLinkable_GetFlag(int id)
{
    QuvFlagLinkable* flagged = generic<QuvFlagLinkable>(id);
    return flagged ? flagged->getFlag() : 0;
}

void Quv::BlendLinkable_SetBlend(int id, float value, int mask)
{
    if (QuvBlendLinkable* blend = generic<QuvBlendLinkable>(id))
        blend->setBlend(value, mask);
}

float Quv::BlendLinkable_GetBlend(int id, int channel)
{
    QuvBlendLinkable* blend = generic<QuvBlendLinkable>(id);
    return blend ? blend->getBlend(channel) : 0.0f;
}
