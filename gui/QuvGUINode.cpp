#include "gui/QuvGUINode.h"

#include "core/EventIds.h"
#include "gui/QuvGUIHandler.h"
#include "gui/QuvTheme.h"

#include <osg/NodeCallback>
#include <osg/StateSet>

#include <cmath>

namespace {

const osg::Vec4f kUnset(-1.0f, -1.0f, -1.0f, 1.0f);

// The slot of a state: inactive, hover or normal.
osg::Vec4f& slotOf(QuvGUIPartColors& colors, int state)
{
    if (state == QuvGUINode::STATE_INACTIVE)
        return colors.inactive;
    if (state == QuvGUINode::STATE_HOVER)
        return colors.hover;
    return colors.normal;
}

} // namespace

QuvGUINode::QuvGUINode() = default;

QuvGUINode::~QuvGUINode()
{
    if (QuvGUIHandler* gui = QuvGUIHandler::find())
        gui->forgetHoverObject(this);
}

void QuvGUINode::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    applyStateColors();
}

void QuvGUINode::setHover(bool hover)
{
    if (_hover == hover)
        return;
    _hover = hover;
    if (getEnabled())
        applyStateColors();
}

void QuvGUINode::Reset()
{
    QuvNode::Reset();
    setEnabled(true);
}

int QuvGUINode::partIndex(const char* name) const
{
    if (!name || !name[0])
        return -1;
    const int index = name[0] - '0';
    return index >= 0 && index < getPartCount() ? index : -1;
}

void QuvGUINode::SetColor(float r, float g, float b, const char* name, int mode, int /*flags*/)
{
    const int part = partIndex(name);
    if (part >= 0)
    {
        const float alpha = getStoredPartColor(part, mode).a();
        setPartColor(part, osg::Vec4f(r, g, b, alpha), mode);
    }
    updateHoverTracking();
}

void QuvGUINode::GetColor(float* out, const char* name, int mode, int /*flags*/)
{
    const int part = partIndex(name);
    if (part < 0 || !out)
        return;
    const osg::Vec4f color = getPartColor(part, mode);
    out[0] = color.r();
    out[1] = color.g();
    out[2] = color.b();
}

void QuvGUINode::SetAlpha(float alpha, const char* name, int /*flags*/)
{
    if (name && name[0])
    {
        const int part = partIndex(name);
        if (part < 0)
            return;
        QuvGUIPartColors& colors = _parts[part];
        colors.normal.a() = colors.inactive.a() = colors.hover.a() = alpha;
        applyColor(part, getCurrentPartColor(part));
        return;
    }
    for (QuvGUIPartColors& colors : _parts)
        colors.normal.a() = colors.inactive.a() = colors.hover.a() = alpha;
    applyStateColors();
    enableBlending();
}

float QuvGUINode::GetAlpha(const char* name, int /*flags*/)
{
    const int part = name && name[0] ? partIndex(name) : getAlphaPart();
    return getCurrentPartColor(part).a();
}

void QuvGUINode::addEventHandler(int id, quv::EventHandler* handler, int priority)
{
    QuvNode::addEventHandler(id, handler, priority);
    if (id == QUV_HOVER_EVENT)
        setWantsHover(getEventRegistered(QUV_HOVER_EVENT));
}

void QuvGUINode::removeEventHandler(int id, quv::EventHandler* handler)
{
    QuvNode::removeEventHandler(id, handler);
    if (id == QUV_HOVER_EVENT)
        setWantsHover(getEventRegistered(QUV_HOVER_EVENT));
}

void QuvGUINode::setPartCount(int count)
{
    _parts.resize(static_cast<std::size_t>(std::max(count, 0)), QuvGUIPartColors{});
    for (QuvGUIPartColors& colors : _parts)
        colors.inactive = colors.hover = kUnset;
}

void QuvGUINode::setPartColor(int part, const osg::Vec4f& rgba, int state)
{
    if (part < 0 || part >= getPartCount())
        return;
    slotOf(_parts[part], state) = rgba;
    const int shown = colorState();
    // Any state other than 9 and 10 is the normal one.
    const int asked = state == STATE_INACTIVE || state == STATE_HOVER ? state : STATE_NORMAL;
    if (asked == shown)
        applyColor(part, rgba);
    if (rgba.a() < 1.0f)
        enableBlending();
}

osg::Vec4f QuvGUINode::getStoredPartColor(int part, int state) const
{
    if (part < 0 || part >= getPartCount())
        return osg::Vec4f(0, 0, 0, 0);
    return slotOf(const_cast<QuvGUIPartColors&>(_parts[part]), state);
}

osg::Vec4f QuvGUINode::getPartColor(int part, int state) const
{
    if (part < 0 || part >= getPartCount())
        return osg::Vec4f(0, 0, 0, 0);
    const QuvGUIPartColors& colors = _parts[part];
    if (state == STATE_INACTIVE && !QuvTheme::isUnset(colors.inactive))
        return colors.inactive;
    if (state == STATE_HOVER && !QuvTheme::isUnset(colors.hover))
        return colors.hover;
    return colors.normal;
}

void QuvGUINode::applyStateColors()
{
    const int state = colorState();
    for (int part = 0; part < getPartCount(); ++part)
        applyColor(part, getPartColor(part, state));
}

int QuvGUINode::colorState() const
{
    if (!getEnabled())
        return STATE_INACTIVE;
    return getHover() ? STATE_HOVER : STATE_NORMAL;
}

void QuvGUINode::setWantsHover(bool wants)
{
    _wantsHover = wants;
    updateHoverTracking();
}

void QuvGUINode::updateHoverTracking()
{
    bool needed = _wantsHover;
    for (std::size_t i = 0; !needed && i < _parts.size(); ++i)
        needed = !QuvTheme::isUnset(_parts[i].hover) && _parts[i].hover != _parts[i].normal;
    if (!needed)
        _transform->setEventCallback(nullptr);
    else if (!_transform->getEventCallback())
        // Only marks the subgraph: the count of children requiring event
        // traversal then rises up to every root, which hover picking asks.
        _transform->setEventCallback(new osg::NodeCallback);
}

osg::Vec3f QuvGUINode::alignmentOffset(int alignment, float a, float b)
{
    switch (alignment)
    {
    case 0: return osg::Vec3f(a, -b, 0.0f);
    case 1: return osg::Vec3f(a, 0.0f, 0.0f);
    case 2:
    case 9:
    case 12: return osg::Vec3f(a, b, 0.0f);
    case 3: return osg::Vec3f(0.0f, -b, 0.0f);
    case 4: return osg::Vec3f(0.0f, 0.0f, 0.0f);
    case 5:
    case 10:
    case 13: return osg::Vec3f(0.0f, b, 0.0f);
    case 6: return osg::Vec3f(-a, -b, 0.0f);
    case 7: return osg::Vec3f(-a, 0.0f, 0.0f);
    case 8:
    case 11:
    case 14: return osg::Vec3f(-a, b, 0.0f);
    default: return osg::Vec3f(0.0f, 0.0f, 0.0f);
    }
}

osg::Vec4f QuvGUINode::computeAlignedRect(int alignment, float halfWidth, float halfHeight)
{
    // Base-line codes sit on the bottom edge of their side.
    if (alignment >= 9 && alignment <= 14)
        alignment = 2 + 3 * ((alignment - 9) % 3);
    if (alignment < 0 || alignment > 8)
        alignment = 4;
    const int side = alignment / 3;   // 0 left, 1 centre, 2 right
    const int height = alignment % 3; // 0 top, 1 centre, 2 bottom
    const float left = -halfWidth * static_cast<float>(side);
    const float bottom = -halfHeight * static_cast<float>(2 - height);
    return osg::Vec4f(left, bottom, left + 2.0f * halfWidth, bottom + 2.0f * halfHeight);
}

void QuvGUINode::snapToPixels(osg::Vec3Array& vertices, unsigned first, unsigned count) const
{
    snap(vertices, first, count, 0.0f);
}

void QuvGUINode::snapToPixelCenters(osg::Vec3Array& vertices, unsigned first, unsigned count) const
{
    snap(vertices, first, count, 0.5f);
}

void QuvGUINode::snap(osg::Vec3Array& vertices, unsigned first, unsigned count, float shift) const
{
    if (!_transform->getBoxState().pixelSnap)
        return;
    const unsigned size = vertices.size();
    if (count == 0)
        count = first < size ? size - first : 0;
    if (count == 0)
        return;
    const unsigned end = std::min(size, first + count);
    for (unsigned i = first; i < end; ++i)
    {
        osg::Vec3f& v = vertices[i];
        v.x() = std::round(v.x()) + shift;
        v.y() = std::round(v.y()) + shift;
    }
    vertices.dirty();
}

void QuvGUINode::sendButtonEvent(QuvGUINode& node, int state)
{
    quv::Event event(BUTTON_EVENT);
    event.setValue<int>("id", node.GetID());
    event.setValue<int>("button", state);
    node.sendEvent(event, QuvEventTarget::SEND_TO_HUB);
}

void QuvGUINode::enableBlending()
{
    if (osg::Node* content = getModel())
        content->getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::ON);
}
