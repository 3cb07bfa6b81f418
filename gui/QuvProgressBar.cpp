#include "gui/QuvProgressBar.h"

#include "gui/KeySymbols.h"
#include "gui/QuvSlider.h"
#include "gui/QuvTheme.h"
#include "gui/ShortenText.h"

#include <osg/Group>

#include <algorithm>
#include <cmath>

namespace {

using quv::keysym::kEscape;
constexpr float kWidthPerHeight = 7.5f;

// A geode holding the label with a clip plane of its own: osgText shares the
// state sets of texts drawn alike, so the plane cannot sit on the label.
osg::Geode* clippedLabel(osgText::Text* label, osg::ClipPlane* plane)
{
    osg::Geode* geode = new osg::Geode;
    geode->addDrawable(label);
    geode->getOrCreateStateSet()->setAttributeAndModes(plane, osg::StateAttribute::ON);
    return geode;
}

} // namespace

QuvProgressBar::QuvProgressBar(const char* label)
{
    setPartCount(6);
    _outlineVertices = new osg::Vec3Array;
    for (const osg::Vec3f& v : {osg::Vec3f(-150, 20, 0), osg::Vec3f(-150, -20, 0), osg::Vec3f(150, -20, 0),
                                osg::Vec3f(150, 20, 0)})
        _outlineVertices->push_back(v);
    _barVertices = new osg::Vec3Array;
    for (const osg::Vec3f& v : {osg::Vec3f(-150, -20, 0), osg::Vec3f(-150, 20, 0), osg::Vec3f(-150, 20, 0),
                                osg::Vec3f(-150, -20, 0), osg::Vec3f(-150, -20, 0), osg::Vec3f(-150, 20, 0),
                                osg::Vec3f(150, 20, 0), osg::Vec3f(150, -20, 0)})
        _barVertices->push_back(v);
    _outlineColors = new osg::Vec4Array(1);
    _barColors = new osg::Vec4Array(2);

    _outline = new osg::Geometry;
    _outline->setUseDisplayList(false);
    _outline->setVertexArray(_outlineVertices.get());
    _outline->setColorArray(_outlineColors.get(), osg::Array::BIND_OVERALL);
    _outline->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 0, 4));
    _bar = new osg::Geometry;
    _bar->setUseDisplayList(false);
    _bar->setVertexArray(_barVertices.get());
    // One quad per primitive set, so each of the two colours fills its quad.
    _bar->setColorArray(_barColors.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    _bar->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    _bar->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 4, 4));

    _fillLabel = TextUtils::createText();
    _emptyLabel = TextUtils::createText();
    _fillLabel->setAlignment(osgText::TextBase::LEFT_BASE_LINE);
    _emptyLabel->setAlignment(osgText::TextBase::LEFT_BASE_LINE);
    _fillClip = new osg::ClipPlane(0);
    _emptyClip = new osg::ClipPlane(0);

    osg::ref_ptr<osg::Geode> bar = new osg::Geode;
    bar->addDrawable(_bar.get());
    bar->addDrawable(_outline.get());
    osg::ref_ptr<osg::Group> content = new osg::Group;
    content->addChild(bar.get());
    content->addChild(clippedLabel(_fillLabel.get(), _fillClip.get()));
    content->addChild(clippedLabel(_emptyLabel.get(), _emptyClip.get()));
    setModel(content.get());

    QuvProgressBar::SetText(label);
    QuvProgressBar::setLength(1.0f);
    QuvProgressBar::setTheme(&QuvTheme::get());
    getTransform()->setFollowResolution(true);
    SetObjectName("ProgressBar");
}

QuvProgressBar::~QuvProgressBar() = default;

void QuvProgressBar::Reset()
{
    QuvGUINode::Reset();
    _fontSize = 0;
    _overflow = 1;
    _labelAlignment = 9;
    _alignment = 4;
    setProgress(0.0f);
    setLength(1.0f);
}

int QuvProgressBar::GetType() const { return 10; }

void QuvProgressBar::setLabels()
{
    const int encoding = QuvNode::GetEncoding();
    TextUtils::setText(_fillLabel.get(), _label, encoding);
    TextUtils::setText(_emptyLabel.get(), _label, encoding);
}

void QuvProgressBar::SetEncoding(int encoding)
{
    QuvNode::SetEncoding(encoding);
    setLabels();
    relayout();
}

void QuvProgressBar::SetText(const char* text)
{
    _label = text ? text : "";
    setLabels();
    relayout();
}

const char* QuvProgressBar::GetText() { return _label.c_str(); }

void QuvProgressBar::SetAlignment(int alignment, const char* part)
{
    if (!part || !part[0])
    {
        _alignment = alignment;
        layout();
    }
    else if (std::string(part) == "3")
    {
        _labelAlignment = alignment;
        relayout();
    }
}

int QuvProgressBar::GetAlignment(const char* part)
{
    if (!part || !part[0])
        return _alignment;
    return std::string(part) == "3" ? _labelAlignment : 0;
}

void QuvProgressBar::SetTextOverflow(int mode, const char* /*part*/)
{
    _overflow = mode;
    setLength(_length);
}

int QuvProgressBar::GetTextOverflow(const char* /*part*/) { return _overflow; }

void QuvProgressBar::SetFontSize(int size)
{
    QuvTextNodeInterface::SetFontSize(size);
    _fontSize = size;
    SetTextOverflow(0, nullptr);
}

void QuvProgressBar::setLength(float length)
{
    if (!(length > 0.0f))
        return;
    _length = length;
    relayout();
}

float QuvProgressBar::getLength() const { return _halfWidth / (_halfHeight * kWidthPerHeight); }

void QuvProgressBar::relayout()
{
    float characterSize = 30.0f;
    _halfHeight = 20.0f;
    if (_fontSize > 0)
    {
        characterSize = static_cast<float>(_fontSize);
        _halfHeight = characterSize / 1.5f;
        _fillLabel->setFontResolution(_fontSize, _fontSize);
        _emptyLabel->setFontResolution(_fontSize, _fontSize);
    }
    _fillLabel->setCharacterSize(characterSize);
    _emptyLabel->setCharacterSize(characterSize);
    _halfWidth = _halfHeight * kWidthPerHeight * _length;
    _margin = _halfHeight * 2.0f * 0.25f;

    const float available = 2.0f * _halfWidth - 2.0f * _margin;
    const float width = textWidth(_fillLabel.get());
    if (_overflow == 12)
    {
        shortenTextToWidth(_label, QuvNode::GetEncoding(), _fillLabel.get(), available);
        TextUtils::setText(_emptyLabel.get(), _label, QuvNode::GetEncoding());
    }
    else if (_overflow == 1 && width > available)
    {
        _fillLabel->setCharacterSize(available / width * characterSize);
        _emptyLabel->setCharacterSize(available / width * characterSize);
    }
    else if (_overflow == 0)
        _halfWidth = std::max(_halfWidth, (width + 2.0f * _margin) / 2.0f);
    layout();
}

void QuvProgressBar::layout()
{
    const float hw = _halfWidth;
    const float hh = _halfHeight;
    const osg::Vec3f c = alignmentOffset(_alignment, hw, hh);
    osg::Vec3Array& outline = *_outlineVertices;
    outline[0].set(c.x() - hw, c.y() + hh, c.z());
    outline[1].set(c.x() - hw, c.y() - hh, c.z());
    outline[2].set(c.x() + hw, c.y() - hh, c.z());
    outline[3].set(c.x() + hw, c.y() + hh, c.z());
    outline.dirty();
    _outline->dirtyBound();
    snapToPixelCenters(outline, 0, 4);

    osg::Vec3Array& bar = *_barVertices;
    bar[0].set(c.x() - hw, c.y() - hh, c.z());
    bar[1].set(c.x() - hw, c.y() + hh, c.z());
    bar[6].set(c.x() + hw, c.y() + hh, c.z());
    bar[7].set(c.x() + hw, c.y() - hh, c.z());
    _bar->dirtyBound();
    setProgress(_progress);

    const float w = textWidth(_fillLabel.get());
    const float m = _margin;
    osg::Vec3f origin(c.x(), c.y(), c.z());
    switch (_labelAlignment)
    {
    case 9: origin.set(c.x() - hw + m, c.y() - hh + m, c.z()); break;
    case 10: origin.set(c.x() - w / 2.0f, c.y() - hh + m, c.z()); break;
    case 11: origin.set(c.x() + hw - m - w, c.y() - hh + m, c.z()); break;
    default: break;
    }
    origin.x() = std::round(origin.x());
    origin.y() = std::round(origin.y());
    _fillLabel->setPosition(origin);
    _emptyLabel->setPosition(origin);
}

void QuvProgressBar::setProgress(float progress)
{
    _progress = std::min(std::max(progress, 0.0f), 1.0f);
    const osg::Vec3f c = alignmentOffset(_alignment, _halfWidth, _halfHeight);
    const float a = (2.0f * _progress - 1.0f) * _halfWidth;
    _split = c.x() + a;
    osg::Vec3Array& bar = *_barVertices;
    bar[2].set(_split, c.y() + _halfHeight, c.z());
    bar[5].set(_split, c.y() + _halfHeight, c.z());
    bar[3].set(_split, c.y() - _halfHeight, c.z());
    bar[4].set(_split, c.y() - _halfHeight, c.z());
    bar.dirty();
    _bar->dirtyBound();
    snapToPixels(bar, 0, 8);
    _fillClip->setClipPlane(-1.0, 0.0, 0.0, _split);
    _emptyClip->setClipPlane(1.0, 0.0, 0.0, -_split);
}

void QuvProgressBar::trackPointer(const QuvGUIInput& input)
{
    const osg::Matrixd world = getTransform()->getMatrix(4);
    const osg::Vec3f c = alignmentOffset(_alignment, _halfWidth, _halfHeight);
    const osg::Vec3d a = osg::Vec3d(c.x() - _halfWidth, c.y(), c.z()) * world;
    const osg::Vec3d b = osg::Vec3d(c.x() + _halfWidth, c.y(), c.z()) * world;
    float progress = 0.0f;
    if (!positionAlong(a, b, osg::Vec3d(input.x, input.y, 0.0), progress))
        return;
    const float before = _progress;
    setProgress(progress);
    if (_progress != before)
        sendSliderEvent(input, *this, _progress);
}

bool QuvProgressBar::handleInput(QuvGUIInput& input)
{
    const bool pointer = input.type == QuvGUIInput::PRESS || input.type == QuvGUIInput::RELEASE;
    if (pointer && input.button != 1)
        return false;
    switch (input.type)
    {
    case QuvGUIInput::PRESS:
    {
        const osg::Drawable* hit = input.hitDrawable.get();
        if (getFocus() || !(hit == _bar.get() || hit == _fillLabel.get() || hit == _emptyLabel.get()))
            return false;
        _progressAtPress = _progress;
        trackPointer(input);
        input.focusAction = QuvGUIInput::TAKE_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        return true;
    }
    case QuvGUIInput::RELEASE:
        if (!getFocus())
            return false;
        input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        return true;
    case QuvGUIInput::MOVE:
        if (!getFocus())
            return false;
        trackPointer(input);
        return true;
    case QuvGUIInput::KEY_DOWN:
        if (input.key != kEscape || !getFocus())
            return false;
        if (_progressAtPress != _progress)
        {
            setProgress(_progressAtPress);
            sendSliderEvent(input, *this, _progress);
        }
        input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        return true;
    default:
        return false;
    }
}

void QuvProgressBar::setTheme(const QuvTheme* theme)
{
    if (!theme)
        return;
    setPartColor(0, theme->getHighBorderColor(), STATE_NORMAL);
    setPartColor(1, theme->getHighBackColor(), STATE_NORMAL);
    setPartColor(2, theme->getActiveBackColor(), STATE_NORMAL);
    setPartColor(3, theme->getActiveTextColor(), STATE_NORMAL);
    setPartColor(4, theme->getHighTextColor(), STATE_NORMAL);
    setPartColor(5, theme->getActiveTextColor(), STATE_NORMAL);
    setPartColor(0, theme->getInactiveHighBorderColor(), STATE_INACTIVE);
    setPartColor(1, theme->getInactiveHighBackColor(), STATE_INACTIVE);
    setPartColor(2, theme->getInactiveBackColor(), STATE_INACTIVE);
    setPartColor(3, theme->getInactiveTextColor(), STATE_INACTIVE);
    setPartColor(4, theme->getInactiveHighTextColor(), STATE_INACTIVE);
    setPartColor(5, theme->getInactiveTextColor(), STATE_INACTIVE);
}

void QuvProgressBar::applyColor(int part, const osg::Vec4f& rgba)
{
    switch (part)
    {
    case 0:
        (*_outlineColors)[0] = rgba;
        _outlineColors->dirty();
        _outline->dirtyDisplayList();
        break;
    case 1:
    case 2:
        (*_barColors)[part - 1] = rgba;
        _barColors->dirty();
        _bar->dirtyDisplayList();
        break;
    case 3:
        _fillLabel->setColor(rgba);
        _emptyLabel->setColor(rgba);
        break;
    case 4: _fillLabel->setColor(rgba); break;
    case 5: _emptyLabel->setColor(rgba); break;
    default: break;
    }
}

void QuvProgressBar::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    setPixelAligned(state.pixelSnap);
    setResolutionScale(state.scale);
    layout();
}
