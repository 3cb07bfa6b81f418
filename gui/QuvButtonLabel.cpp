#include "gui/QuvButtonLabel.h"

#include "gui/QuvTheme.h"
#include "gui/ShortenText.h"

#include <osg/LineWidth>

#include <cmath>

namespace {

constexpr float kWidthUnit = 150.0f;

} // namespace

QuvButtonLabel::QuvButtonLabel(const char* label, bool pushButton, const char* group)
    : _pushButton(pushButton), _label(label ? label : "")
{
    setPartCount(7);
    _vertices = new osg::Vec3Array(8);
    _colors = new osg::Vec4Array(2);
    osg::ref_ptr<osg::Vec2Array> texCoords = new osg::Vec2Array;
    for (int set = 0; set < 2; ++set)
    {
        texCoords->push_back(osg::Vec2(0.0f, 1.0f));
        texCoords->push_back(osg::Vec2(0.0f, 0.0f));
        texCoords->push_back(osg::Vec2(1.0f, 0.0f));
        texCoords->push_back(osg::Vec2(1.0f, 1.0f));
    }
    _geometry = new osg::Geometry;
    _geometry->setUseDisplayList(false);
    _geometry->setVertexArray(_vertices.get());
    _geometry->setColorArray(_colors.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    _geometry->setTexCoordArray(0, texCoords.get());
    _geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    _geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 4, 4));

    _labelText = TextUtils::createText();
    _labelText->setAlignment(osgText::TextBase::LEFT_BASE_LINE);
    TextUtils::setText(_labelText.get(), _label, QuvNode::GetEncoding());

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(_geometry.get());
    geode->addDrawable(_labelText.get());
    geode->getOrCreateStateSet()->setAttribute(new osg::LineWidth(1.0f));
    setModel(geode.get());

    setLength(0.1f);
    setTheme(&QuvTheme::get());
    if (!pushButton && group && group[0])
    {
        SetFilename(group);
        setGroup(group);
    }
    getTransform()->setFollowResolution(true);
    SetObjectName("ButtonLabel");
}

QuvButtonLabel::~QuvButtonLabel() = default;

void QuvButtonLabel::Reset()
{
    QuvGUINode::Reset();
    _labelAlignment = 10;
    _overflow = 0;
    _fontSize = 0;
    _alignment = 4;
    setPressed(0);
    setLength(0.1f);
}

int QuvButtonLabel::GetType() const { return 13; }

void QuvButtonLabel::SetEncoding(int encoding)
{
    QuvNode::SetEncoding(encoding);
    relayout();
}

void QuvButtonLabel::SetText(const char* text)
{
    _label = text ? text : "";
    relayout();
}

const char* QuvButtonLabel::GetText() { return _label.c_str(); }

void QuvButtonLabel::SetAlignment(int alignment, const char* part)
{
    if (!part || !part[0])
    {
        _alignment = alignment;
        layout();
    }
    else if (std::string(part) == "6")
    {
        _labelAlignment = alignment;
        relayout();
    }
}

int QuvButtonLabel::GetAlignment(const char* part)
{
    if (!part || !part[0])
        return _alignment;
    return std::string(part) == "6" ? _labelAlignment : 0;
}

void QuvButtonLabel::SetTextOverflow(int mode, const char* /*part*/)
{
    _overflow = mode;
    setLength(_length);
}

int QuvButtonLabel::GetTextOverflow(const char* /*part*/) { return _overflow; }

void QuvButtonLabel::SetFontSize(int size)
{
    QuvTextNodeInterface::SetFontSize(size);
    _fontSize = size;
    SetTextOverflow(0, nullptr);
}

void QuvButtonLabel::setLength(float length)
{
    if (!(length > 0.0f))
        return;
    _length = length;
    relayout();
}

float QuvButtonLabel::getLength() const { return _halfWidth / kWidthUnit; }

void QuvButtonLabel::relayout()
{
    const int encoding = QuvNode::GetEncoding();
    TextUtils::setText(_labelText.get(), _label, encoding);
    float characterSize = 30.0f;
    _halfHeight = 20.0f;
    if (_fontSize > 0)
    {
        characterSize = static_cast<float>(_fontSize);
        _labelText->setFontResolution(_fontSize, _fontSize);
        _halfHeight = characterSize / 1.5f;
    }
    _labelText->setCharacterSize(characterSize);
    _halfWidth = _length * kWidthUnit;
    _margin = _halfHeight * 2.0f * 0.25f;

    const float available = 2.0f * _halfWidth - 2.0f * _margin;
    const float width = textWidth(_labelText.get());
    if (_overflow == 12)
        shortenTextToWidth(_label, encoding, _labelText.get(), available);
    else if (_overflow == 1 && width > available)
        _labelText->setCharacterSize(available / width * characterSize);
    else if (_overflow == 0)
        _halfWidth = std::max(_halfWidth, (width + 2.0f * _margin) / 2.0f);
    layout();
}

void QuvButtonLabel::layout()
{
    const float a = _pushButton && _pressed ? 0.2f * _halfHeight : 0.0f;
    const float hw = _halfWidth;
    const float hh = _halfHeight;
    const osg::Vec3f c = alignmentOffset(_alignment, hw, hh);
    const osg::Vec3f corners[4] = {osg::Vec3f(c.x() - hw + a, c.y() + hh - a, c.z()),
                                   osg::Vec3f(c.x() - hw + a, c.y() - hh - a, c.z()),
                                   osg::Vec3f(c.x() + hw + a, c.y() - hh - a, c.z()),
                                   osg::Vec3f(c.x() + hw + a, c.y() + hh - a, c.z())};
    for (int i = 0; i < 4; ++i)
        (*_vertices)[i] = (*_vertices)[i + 4] = corners[i];
    _vertices->dirty();
    _geometry->dirtyDisplayList();
    _geometry->dirtyBound();
    snapToPixels(*_vertices, 0, 4);
    snapToPixelCenters(*_vertices, 4, 4);

    const float w = textWidth(_labelText.get());
    const float m = _margin;
    osg::Vec3f origin(c.x(), c.y(), c.z());
    switch (_labelAlignment)
    {
    case 9: origin.set(c.x() - hw + m + a, c.y() - hh + m - a, c.z()); break;
    case 10: origin.set(c.x() + a - w / 2.0f, c.y() - hh + m - a, c.z()); break;
    case 11: origin.set(c.x() + hw - m + a - w, c.y() - hh + m - a, c.z()); break;
    default: break;
    }
    origin.x() = std::round(origin.x());
    origin.y() = std::round(origin.y());
    _labelText->setPosition(origin);
}

void QuvButtonLabel::setPressed(int state)
{
    _pressed = state;
    (*_colors)[0] = getCurrentPartColor(state ? 1 : 4);
    (*_colors)[1] = getCurrentPartColor(state ? 0 : 3);
    _colors->dirty();
    _geometry->dirtyDisplayList();
    _labelText->setColor(getCurrentPartColor(state ? 2 : 5));
    if (_pushButton)
        layout();
}

void QuvButtonLabel::setState(int state)
{
    if (hasGroup())
        select(state != 0);
    else
        setPressed(state);
}

bool QuvButtonLabel::handleInput(QuvGUIInput& input)
{
    if (input.button != 1)
        return false;
    if (input.type == QuvGUIInput::PRESS)
    {
        if (_pushButton)
            setPressed(1);
        input.focusAction = QuvGUIInput::TAKE_FOCUS;
        input.flags = _pushButton ? QuvGUIInput::SEND_BUTTON_EVENT : 0;
        return true;
    }
    if (input.type != QuvGUIInput::RELEASE || !getFocus())
        return false;
    if (_pushButton)
    {
        setPressed(0);
    }
    else if (input.hitDrawable)
    {
        if (hasGroup())
        {
            if (!_pressed)
            {
                setState(1);
                sendButtonEvent(*this, 1);
            }
        }
        else
        {
            setPressed(_pressed ? 0 : 1);
            sendButtonEvent(*this, _pressed);
        }
    }
    input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
    input.flags = _pushButton ? QuvGUIInput::SEND_BUTTON_EVENT : 0;
    return true;
}

void QuvButtonLabel::setTheme(const QuvTheme* theme)
{
    if (!theme)
        return;
    setPartColor(3, theme->getActiveBorderColor(), STATE_NORMAL);
    setPartColor(4, theme->getActiveBackColor(), STATE_NORMAL);
    setPartColor(5, theme->getActiveTextColor(), STATE_NORMAL);
    setPartColor(0, theme->getHighBorderColor(), STATE_NORMAL);
    setPartColor(1, theme->getHighBackColor(), STATE_NORMAL);
    setPartColor(2, theme->getHighTextColor(), STATE_NORMAL);
    setPartColor(3, theme->getInactiveBorderColor(), STATE_INACTIVE);
    setPartColor(4, theme->getInactiveBackColor(), STATE_INACTIVE);
    setPartColor(5, theme->getInactiveTextColor(), STATE_INACTIVE);
    setPartColor(0, theme->getInactiveHighBorderColor(), STATE_INACTIVE);
    setPartColor(1, theme->getInactiveHighBackColor(), STATE_INACTIVE);
    setPartColor(2, theme->getInactiveHighTextColor(), STATE_INACTIVE);
}

void QuvButtonLabel::applyColor(int part, const osg::Vec4f& /*rgba*/)
{
    if (part >= 0 && part <= 5)
        setPressed(_pressed);
}

void QuvButtonLabel::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    setPixelAligned(state.pixelSnap);
    setResolutionScale(state.scale);
    layout();
}
