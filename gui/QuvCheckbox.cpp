#include "gui/QuvCheckbox.h"

#include "core/FloatToInt.h"
#include "gui/PictureWidgets.h"

#include <cmath>


QuvCheckbox::QuvCheckbox(bool buttonLook) : _buttonLook(buttonLook)
{
    _vertices = new osg::Vec3Array(4);
    _colors = new osg::Vec4Array;
    _colors->push_back(osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f));
    osg::ref_ptr<osg::Vec2Array> texCoords = unitQuadTexCoords();
    _geometry = new osg::Geometry;
    _geometry->setVertexArray(_vertices.get());
    _geometry->setTexCoordArray(0, texCoords.get());
    osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
    normal->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    _geometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
    _geometry->setColorArray(_colors.get(), osg::Array::BIND_OVERALL);
    _geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));

    _upSwitch = makePictureSwitch("checkbox_up", {_geometry.get()});
    _downSwitch = makePictureSwitch("checkbox_down", {_geometry.get()});
    _topSwitch = new osg::Switch;
    _topSwitch->addChild(_upSwitch.get(), true);
    _topSwitch->addChild(_downSwitch.get(), false);
    setModel(_topSwitch.get());

    getTransform()->setFollowResolution(true);
    // Reset lays the square out at 40 x 40; a derived kind's own reset is not
    // reached from here, so this runs the checkbox's.
    QuvCheckbox::Reset();
    SetObjectName(buttonLook ? "Button" : "Checkbox");
}

QuvCheckbox::~QuvCheckbox() = default;

void QuvCheckbox::Reset()
{
    QuvGUINode::Reset();
    QuvCheckbox::setState(false);
    QuvCheckbox::SetFontSize(0);
    QuvCheckbox::SetAlignment(4, nullptr);
}

int QuvCheckbox::GetType() const { return 6; }

void QuvCheckbox::setState(bool checked)
{
    if (checked == _checked)
        return;
    _checked = checked;
    _topSwitch->setValue(0, !checked);
    _topSwitch->setValue(1, checked);
}

void QuvCheckbox::SetScale(float x, float y, float z, int mode)
{
    if (mode != 14)
    {
        QuvNode::SetScale(x, y, z, mode);
        return;
    }
    _width = x;
    _height = y;
    SetFontSize(0);
}

void QuvCheckbox::GetScale(float* out, int mode)
{
    if (mode != 14)
    {
        QuvNode::GetScale(out, mode);
        return;
    }
    if (!out)
        return;
    out[0] = _width;
    out[1] = _height;
    out[2] = 1.0f;
}

void QuvCheckbox::SetColor(float r, float g, float b, const char* /*name*/, int /*mode*/, int /*flags*/)
{
    setTint(*_colors, r, g, b);
    _geometry->dirtyDisplayList();
}

void QuvCheckbox::GetColor(float* out, const char* /*name*/, int /*mode*/, int /*flags*/)
{
    getTint(*_colors, out);
}

void QuvCheckbox::SetAlpha(float alpha, const char* /*name*/, int /*flags*/)
{
    (*_colors)[0].a() = alpha;
    _colors->dirty();
    _geometry->dirtyDisplayList();
    _topSwitch->getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::ON);
}

float QuvCheckbox::GetAlpha(const char* /*name*/, int /*flags*/) { return (*_colors)[0].a(); }

void QuvCheckbox::SetAlignment(int alignment, const char* /*part*/)
{
    _alignment = alignment;
    layout();
}

int QuvCheckbox::GetAlignment(const char* /*part*/) { return _alignment; }

void QuvCheckbox::SetFontSize(int size)
{
    if (size > 0)
        _halfWidth = _halfHeight = static_cast<float>(size) / 2.0f;
    else
    {
        _halfWidth = _width / 2.0f;
        _halfHeight = _height / 2.0f;
    }
    layout();
}

int QuvCheckbox::GetFontSize()
{
    const auto* corners = dynamic_cast<const osg::Vec3Array*>(_geometry->getVertexArray());
    if (!corners || corners->empty())
        return 0;
    return quv::truncateToInt(std::fabs(2.0f * (*corners)[0].x()));
}

void QuvCheckbox::layout()
{
    const float hw = _halfWidth;
    const float hh = _halfHeight;
    const osg::Vec3f c = alignmentOffset(_alignment, hw, hh);
    (*_vertices)[0].set(c.x() - hw, c.y() + hh, c.z());
    (*_vertices)[1].set(c.x() - hw, c.y() - hh, c.z());
    (*_vertices)[2].set(c.x() + hw, c.y() - hh, c.z());
    (*_vertices)[3].set(c.x() + hw, c.y() + hh, c.z());
    _vertices->dirty();
    _geometry->dirtyDisplayList();
    _geometry->dirtyBound();
    snapToPixels(*_vertices, 0, 4);
}

void QuvCheckbox::setEnabled(bool enabled)
{
    QuvGUINode::setEnabled(enabled);
    showPictures(*_upSwitch, enabled);
    showPictures(*_downSwitch, enabled);
}

bool QuvCheckbox::handleInput(QuvGUIInput& input)
{
    if (input.button != 1)
        return false;
    if (input.type == QuvGUIInput::PRESS)
    {
        if (_buttonLook)
            setState(true);
        input.focusAction = QuvGUIInput::TAKE_FOCUS;
        input.flags = _buttonLook ? QuvGUIInput::SEND_BUTTON_EVENT : 0;
        return true;
    }
    if (input.type != QuvGUIInput::RELEASE || !getFocus())
        return false;
    if (_buttonLook)
        setState(false);
    else if (input.hitDrawable)
    {
        setState(!_checked);
        sendButtonEvent(*this, _checked ? 1 : 0);
    }
    input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
    input.flags = _buttonLook ? QuvGUIInput::SEND_BUTTON_EVENT : 0;
    return true;
}

void QuvCheckbox::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& /*state*/)
{
    layout();
}
