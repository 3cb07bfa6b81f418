#include "gui/QuvSlider.h"

#include "core/EventIds.h"
#include "core/FloatToInt.h"
#include "core/MatrixUtils.h"
#include "gui/BoxCorners.h"
#include "gui/KeySymbols.h"
#include "gui/PictureWidgets.h"

#include <algorithm>
#include <cmath>

namespace {

using quv::keysym::kEscape;

} // namespace

void sendSliderEvent(const QuvGUIInput& /*input*/, QuvGUINode& node, float position)
{
    quv::Event event(SLIDER_EVENT);
    event.setValue<int>("id", node.GetID());
    event.setValue<float>("pos", position);
    node.sendEvent(event, QuvEventTarget::SEND_TO_HUB);
}

bool positionAlong(const osg::Vec3d& a, const osg::Vec3d& b, const osg::Vec3d& p, float& position)
{
    const osg::Vec3d travel = b - a;
    const double length2 = travel.length2();
    if (!(length2 > 0.0) || !std::isfinite(length2))
        return false;
    const double along = ((p - a) * travel) / length2;
    if (!std::isfinite(along))
        return false;
    position = static_cast<float>(along);
    return true;
}

QuvSlider::QuvSlider()
{
    osg::ref_ptr<osg::Vec2Array> texCoords = unitQuadTexCoords();
    osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
    normal->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    _colors = new osg::Vec4Array;
    _colors->push_back(osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f));

    auto makeGeometry = [&](osg::Vec3Array* vertices) {
        osg::Geometry* geometry = new osg::Geometry;
        geometry->setVertexArray(vertices);
        geometry->setTexCoordArray(0, texCoords.get());
        geometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
        geometry->setColorArray(_colors.get(), osg::Array::BIND_OVERALL);
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
        return geometry;
    };
    _barVertices = new osg::Vec3Array(4);
    setBoxCorners(*_barVertices, 0.0f, 0.0f, 0.0f, 160.0f, 20.0f);
    _fill = makeGeometry(_barVertices.get());
    // Shares the arrays; each keeps a state set of its own for its clip plane.
    _empty = osg::clone(_fill.get());
    _fill->setName("slider_bar_fill");
    _empty->setName("slider_bar_empty");
    _fillClip = new osg::ClipPlane(0);
    _emptyClip = new osg::ClipPlane(0);
    _fill->getOrCreateStateSet()->setAttributeAndModes(_fillClip.get(), osg::StateAttribute::ON);
    _empty->getOrCreateStateSet()->setAttributeAndModes(_emptyClip.get(), osg::StateAttribute::ON);
    _barSwitch = makePictureSwitch("slider_bar", {_fill.get(), _empty.get()});

    _tickVertices = new osg::Vec3Array(4);
    setBoxCorners(*_tickVertices, 0.0f, 0.0f, 0.0f, 20.0f, 20.0f);
    _tick = makeGeometry(_tickVertices.get());
    _tickSwitch = makePictureSwitch("slider_tick", {_tick.get()});
    _tickTransform = new osg::AutoTransform;
    _tickTransform->addChild(_tickSwitch.get());

    osg::ref_ptr<osg::Group> content = new osg::Group;
    content->addChild(_barSwitch.get());
    content->addChild(_tickTransform.get());
    // The tick is drawn after the bar.
    content->getOrCreateStateSet()->setRenderBinDetails(0, "RenderBin");
    _barSwitch->getOrCreateStateSet()->setRenderBinDetails(0, "RenderBin");
    _tickTransform->getOrCreateStateSet()->setRenderBinDetails(1, "RenderBin");
    setModel(content.get());

    getTransform()->setFollowResolution(true);
    QuvSlider::Reset();
    SetObjectName("Slider");
}

QuvSlider::~QuvSlider() = default;

void QuvSlider::Reset()
{
    QuvGUINode::Reset();
    setTickPos(0.0f);
    setMargin(0.05f);
    setTickSize(1.0f, 1.0f);
    QuvSlider::SetFontSize(0);
}

int QuvSlider::GetType() const { return 7; }

void QuvSlider::dirty(osg::Geometry& geometry)
{
    geometry.dirtyDisplayList();
    geometry.dirtyBound();
}

osg::Vec3f QuvSlider::centre() const
{
    return alignmentOffset(_alignment, _barHalfWidth, std::max(_tickHalfHeight, _barHalfHeight));
}

void QuvSlider::layout()
{
    const osg::Vec3f c = centre();
    setBoxCorners(*_barVertices, c.x(), c.y(), c.z(), _barHalfWidth, _barHalfHeight);
    dirty(*_fill);
    dirty(*_empty);
    snapToPixels(*_barVertices, 0, 4);

    const osg::Vec3d scale = _tickTransform->getScale();
    setBoxCorners(*_tickVertices, c.x() / static_cast<float>(scale.x()), c.y() / static_cast<float>(scale.y()), 0.0f,
               _tickHalfWidth, _tickHalfHeight);
    dirty(*_tick);
    snapToPixels(*_tickVertices, 0, 4);
    setTickPos(_position);
}

void QuvSlider::setTickPos(float position)
{
    _position = std::min(std::max(position, 0.0f), 1.0f);
    const float k = 0.5f - _margin;
    const float t = (_position * k * 2.0f - k) * _barHalfWidth * 2.0f;
    _tickTransform->setPosition(osg::Vec3d(t, 0.0, 0.0));
    _tickTransform->dirtyBound();
    _split = t + alignmentOffset(_alignment, _barHalfWidth, 0.0f).x();
    _fillClip->setClipPlane(-1.0, 0.0, 0.0, _split);
    _emptyClip->setClipPlane(1.0, 0.0, 0.0, -_split);
}

void QuvSlider::setMargin(float margin)
{
    _margin = std::min(std::max(margin, 0.0f), 0.5f);
    setTickPos(_position);
}

void QuvSlider::setTickSize(float x, float y) { _tickTransform->setScale(osg::Vec3d(x, y, 1.0)); }

bool QuvSlider::trackPointer(const QuvGUIInput& input)
{
    const osg::Matrixd world = getTransform()->getMatrix(4);
    const osg::Vec3f c = centre();
    const float travel = 2.0f * _barHalfWidth * _margin;
    const osg::Vec3d a = osg::Vec3d(c.x() - _barHalfWidth + travel, c.y(), c.z()) * world;
    const osg::Vec3d b = osg::Vec3d(c.x() + _barHalfWidth - travel, c.y(), c.z()) * world;
    const osg::Vec3d p(input.x + _grabX, input.y + _grabY, 0.0);
    float position = 0.0f;
    if (!positionAlong(a, b, p, position))
        return false;
    const float before = _position;
    setTickPos(position);
    return _position != before;
}

bool QuvSlider::handleInput(QuvGUIInput& input)
{
    const bool pointer = input.type == QuvGUIInput::PRESS || input.type == QuvGUIInput::RELEASE;
    if (pointer && input.button != 1)
        return false;
    switch (input.type)
    {
    case QuvGUIInput::PRESS:
        if (input.hitDrawable.get() == _fill.get() || input.hitDrawable.get() == _empty.get())
        {
            _grabX = _grabY = 0.0f;
            if (trackPointer(input))
                sendSliderEvent(input, *this, _position);
            input.focusAction = QuvGUIInput::TAKE_FOCUS;
            input.flags = 0;
            return true;
        }
        if (input.hitDrawable.get() == _tick.get())
        {
            _positionAtGrab = _position;
            _dragging = true;
            // The grab point is measured on the unscaled tick.
            const osg::Vec3d scale = _tickTransform->getScale();
            _tickTransform->setScale(osg::Vec3d(1.0, 1.0, 1.0));
            const osg::Matrixd world = MatrixUtils::getWorldMatrix(_tickSwitch.get());
            _tickTransform->setScale(osg::Vec3d(static_cast<float>(scale.x()), static_cast<float>(scale.y()),
                                                static_cast<float>(scale.z())));
            const osg::Vec3d tickCentre = osg::Vec3d(centre()) * world;
            _grabX = static_cast<float>(tickCentre.x()) - input.x;
            _grabY = static_cast<float>(tickCentre.y()) - input.y;
            input.focusAction = QuvGUIInput::TAKE_FOCUS;
            input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
            return true;
        }
        return false;
    case QuvGUIInput::RELEASE:
        if (!getFocus())
            return false;
        input.flags = _dragging ? QuvGUIInput::SEND_BUTTON_EVENT : 0;
        _dragging = false;
        input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
        return true;
    case QuvGUIInput::MOVE:
        if (!_dragging)
            return false;
        if (trackPointer(input))
            sendSliderEvent(input, *this, _position);
        return true;
    case QuvGUIInput::KEY_DOWN:
        if (input.key != kEscape || !_dragging)
            return false;
        if (_position != _positionAtGrab)
        {
            setTickPos(_positionAtGrab);
            sendSliderEvent(input, *this, _position);
        }
        _dragging = false;
        input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        return true;
    default:
        return false;
    }
}

void QuvSlider::SetScale(float x, float y, float z, int mode)
{
    if (mode == 12)
    {
        _tickWidth = x;
        _tickHeight = y;
    }
    else if (mode == 13)
    {
        _barWidth = x;
        _barHeight = y;
    }
    else
    {
        QuvNode::SetScale(x, y, z, mode);
        return;
    }
    SetFontSize(0);
}

void QuvSlider::GetScale(float* out, int mode)
{
    if (mode != 12 && mode != 13)
    {
        QuvNode::GetScale(out, mode);
        return;
    }
    if (!out)
        return;
    out[0] = mode == 12 ? _tickWidth : _barWidth;
    out[1] = mode == 12 ? _tickHeight : _barHeight;
    out[2] = 1.0f;
}

void QuvSlider::SetColor(float r, float g, float b, const char* /*name*/, int /*mode*/, int /*flags*/)
{
    setTint(*_colors, r, g, b);
    for (osg::Geometry* geometry : {_fill.get(), _empty.get(), _tick.get()})
        geometry->dirtyDisplayList();
}

void QuvSlider::GetColor(float* out, const char* /*name*/, int /*mode*/, int /*flags*/)
{
    getTint(*_colors, out);
}

void QuvSlider::SetAlpha(float alpha, const char* /*name*/, int /*flags*/)
{
    (*_colors)[0].a() = alpha;
    _colors->dirty();
    for (osg::Geometry* geometry : {_fill.get(), _empty.get(), _tick.get()})
        geometry->dirtyDisplayList();
    enableBlending();
}

float QuvSlider::GetAlpha(const char* /*name*/, int /*flags*/) { return (*_colors)[0].a(); }

void QuvSlider::SetAlignment(int alignment, const char* /*part*/)
{
    _alignment = alignment;
    layout();
}

int QuvSlider::GetAlignment(const char* /*part*/) { return _alignment; }

void QuvSlider::SetFontSize(int size)
{
    const float k = size > 0 && _tickHeight != 0.0f ? static_cast<float>(size) / _tickHeight : 1.0f;
    _tickHalfWidth = k * _tickWidth / 2.0f;
    _tickHalfHeight = k * _tickHeight / 2.0f;
    _barHalfWidth = k * _barWidth / 2.0f;
    _barHalfHeight = k * _barHeight / 2.0f;
    layout();
}

int QuvSlider::GetFontSize()
{
    const auto* corners = dynamic_cast<const osg::Vec3Array*>(_tick->getVertexArray());
    if (!corners || corners->empty())
        return 0;
    return quv::truncateToInt(std::fabs(2.0f * (*corners)[0].y()));
}

void QuvSlider::setEnabled(bool enabled)
{
    QuvGUINode::setEnabled(enabled);
    showPictures(*_barSwitch, enabled);
    showPictures(*_tickSwitch, enabled);
}

void QuvSlider::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& /*state*/)
{
    layout();
}
