#include "gui/QuvDropList.h"

#include "gui/KeySymbols.h"
#include "gui/QuvTheme.h"
#include "gui/ShortenText.h"
#include "render/quvosg/RenderBinCallbacks.h"

#include <osg/LineWidth>

#include <algorithm>
#include <cmath>

namespace {

using quv::keysym::kReturn;
using quv::keysym::kEscape;
using quv::keysym::kLeft;
using quv::keysym::kUp;
using quv::keysym::kRight;
using quv::keysym::kDown;
using quv::keysym::kKeypadEnter;
// Bits of the node masks: what GUI picks test, and what the window cameras draw.
constexpr unsigned kGUIPickBit = 0x4u;
constexpr unsigned kCameraBits = 0x8u | 0x10u;

void setBox(osg::Vec3Array& v, unsigned first, float left, float bottom, float right, float top, float z)
{
    v[first + 0].set(left, top, z);
    v[first + 1].set(left, bottom, z);
    v[first + 2].set(right, bottom, z);
    v[first + 3].set(right, top, z);
}

} // namespace

QuvDropList::QuvDropList()
{
    setPartCount(5);
    _boxVertices = new osg::Vec3Array(11);
    _boxColors = new osg::Vec4Array(3);
    _boxGeometry = new osg::Geometry;
    _boxGeometry->setUseDisplayList(false);
    _boxGeometry->setVertexArray(_boxVertices.get());
    _boxGeometry->setColorArray(_boxColors.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    _boxGeometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    _boxGeometry->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 4, 4));
    _boxGeometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 8, 3));
    _shownText = TextUtils::createText();
    TextUtils::setText(_shownText.get(), "", QuvNode::GetEncoding());
    _shownText->setAlignment(osgText::TextBase::LEFT_BASE_LINE);
    _boxGeode = new osg::Geode;
    _boxGeode->addDrawable(_boxGeometry.get());
    _boxGeode->addDrawable(_shownText.get());

    _popupVertices = new osg::Vec3Array(12);
    _popupColors = new osg::Vec4Array(4);
    _popupGeometry = new osg::Geometry;
    _popupGeometry->setUseDisplayList(false);
    _popupGeometry->setVertexArray(_popupVertices.get());
    _popupGeometry->setColorArray(_popupColors.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    _popupGeometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    _popupGeometry->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 4, 4));
    _highlightSet = new osg::DrawArrays(GL_QUADS, 8, 4);
    _popupGeode = new osg::Geode;
    _popupGeode->addDrawable(_popupGeometry.get());
    osg::StateSet* popupState = _popupGeode->getOrCreateStateSet();
    popupState->setRenderBinDetails(10000, "RenderBin", osg::StateSet::USE_RENDERBIN_DETAILS);
    popupState->setNestRenderBins(false);
    _popupGeode->setCullCallback(new quvosg::RenderBinRootChildCallback);
    _popupGeode->setNodeMask(_popupGeode->getNodeMask() & ~kGUIPickBit);
    _itemsGeode = new osg::Geode;
    _itemsGeode->setNodeMask(_itemsGeode->getNodeMask() & ~kCameraBits);

    _content = new osg::Group;
    _content->addChild(_boxGeode.get());
    _content->getOrCreateStateSet()->setAttribute(new osg::LineWidth(1.0f));
    setModel(_content.get());

    setLength(1.0f);
    setTheme(&QuvTheme::get());
    getTransform()->setFollowResolution(true);
    SetObjectName("DropList");
}

QuvDropList::~QuvDropList() = default;

osg::ref_ptr<QuvDropList::Option> QuvDropList::makeOption(const std::string& text)
{
    osg::ref_ptr<Option> option = new Option;
    option->text = text;
    option->pickVertices = new osg::Vec3Array(4);
    option->drawable = osg::clone(_shownText.get());
    option->drawable->setStateSet(new osg::StateSet);
    option->drawable->getStateSet()->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    TextUtils::setText(option->drawable.get(), text, QuvNode::GetEncoding());
    option->drawable->setAlignment(osgText::TextBase::LEFT_BOTTOM_BASE_LINE);
    option->pickQuad = new osg::Geometry;
    option->pickQuad->setUseDisplayList(false);
    option->pickQuad->setVertexArray(option->pickVertices.get());
    option->pickQuad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    return option;
}

void QuvDropList::Reset()
{
    setOpen(false);
    QuvGUINode::Reset();
    _labelAlignment = 9;
    _alignment = 4;
    _overflow = 0;
    _fontSize = 0;
    _open = false;
    _popupDirty = true;
    _releasedSinceOpening = false;
    _selection = 0;
    _highlight = -1;
    _items.clear();
    setLength(1.0f);
}

int QuvDropList::GetType() const { return 12; }

void QuvDropList::SetEncoding(int encoding)
{
    QuvNode::SetEncoding(encoding);
    for (const osg::ref_ptr<Option>& option : _items)
        TextUtils::setText(option->drawable.get(), option->text, QuvNode::GetEncoding());
    relayout();
}

void QuvDropList::SetAlignment(int alignment, const char* part)
{
    if (!part || !part[0])
    {
        _alignment = alignment;
        layout();
    }
    else if (std::string(part) == "2")
    {
        _labelAlignment = alignment;
        relayout();
    }
}

int QuvDropList::GetAlignment(const char* part)
{
    if (!part || !part[0])
        return _alignment;
    return std::string(part) == "2" ? _labelAlignment : 0;
}

void QuvDropList::SetTextOverflow(int mode, const char* /*part*/)
{
    _overflow = mode;
    setLength(_length);
}

int QuvDropList::GetTextOverflow(const char* /*part*/) { return _overflow; }

void QuvDropList::SetFontSize(int size)
{
    QuvTextNodeInterface::SetFontSize(size);
    _fontSize = size;
    SetTextOverflow(0, nullptr);
}

void QuvDropList::setFocus(bool focus)
{
    QuvGUINode::setFocus(focus);
    setOpen(focus);
}

void QuvDropList::setLength(float length)
{
    if (!(length > 0.0f))
        return;
    _length = length;
    relayout();
}

float QuvDropList::getLength() const { return _halfWidth / (_halfHeight * 7.5f); }

osgText::TextBase* QuvDropList::getTextDrawable(int index) const
{
    if (index == 0)
        return _shownText.get();
    return index >= 1 && index <= static_cast<int>(_items.size()) ? _items[index - 1]->drawable.get() : nullptr;
}

void QuvDropList::insertItem(int index, const char* text)
{
    osg::ref_ptr<Option> option = makeOption(text ? text : "");
    if (validIndex(index))
    {
        _items.insert(_items.begin() + index, option);
        if (_selection >= index)
            ++_selection;
    }
    else
        _items.push_back(option);
    relayout();
}

void QuvDropList::deleteItem(int index)
{
    if (!validIndex(index))
        return;
    _items.erase(_items.begin() + index);
    if (_selection == index)
        _selection = 0;
    else if (_selection > index)
        --_selection;
    relayout();
    if (_open)
    {
        if (_highlight == index)
            _highlight = 0;
        else if (_highlight > index)
            --_highlight;
        highlight(_highlight);
    }
    buildPopup();
}

const char* QuvDropList::getItemText(int index) { return validIndex(index) ? _items[index]->text.c_str() : nullptr; }

void QuvDropList::setSelection(int index)
{
    if (!validIndex(index))
        return;
    _selection = index;
    relayout();
}

void QuvDropList::relayout()
{
    const int encoding = QuvNode::GetEncoding();
    const std::string shown = validIndex(_selection) ? _items[_selection]->text : std::string();
    TextUtils::setText(_shownText.get(), shown, encoding);
    float characterSize = 30.0f;
    _halfHeight = 20.0f;
    if (_fontSize > 0)
    {
        characterSize = static_cast<float>(_fontSize);
        _shownText->setFontResolution(_fontSize, _fontSize);
        _halfHeight = characterSize / 1.5f;
    }
    _shownText->setCharacterSize(characterSize);
    _margin = _halfHeight * 2.0f * 0.25f;
    _halfWidth = _halfHeight * 7.5f * _length;

    const float room = 2.0f * _halfWidth - 3.0f * _margin - 0.75f * _halfHeight;
    const float w = textWidth(_shownText.get());
    if (_overflow == 12)
    {
        // Cut by whole characters: the shown text stays valid in its encoding.
        std::string cut = shown;
        shortenTextToWidth(cut, encoding, _shownText.get(), room);
    }
    else if (_overflow == 1 && w > room)
        _shownText->setCharacterSize(room / w * characterSize);
    else if (_overflow == 0)
    {
        float widest = 0.0f;
        for (const osg::ref_ptr<Option>& option : _items)
        {
            TextUtils::setText(_shownText.get(), option->text, encoding);
            widest = std::max(widest, textWidth(_shownText.get()));
        }
        TextUtils::setText(_shownText.get(), shown, encoding);
        _halfWidth = std::max(_halfWidth, (0.75f * _halfHeight + _margin + 2.0f * _margin + widest) / 2.0f);
    }
    for (const osg::ref_ptr<Option>& option : _items)
    {
        option->drawable->setCharacterSize(_shownText->getCharacterHeight());
        option->drawable->setFontResolution(_shownText->getFontWidth(), _shownText->getFontHeight());
    }
    layout();
}

void QuvDropList::layout()
{
    const float hw = _halfWidth;
    const float hh = _halfHeight;
    const float m = _margin;
    const osg::Vec3f c = alignmentOffset(_alignment, hw, hh);
    osg::Vec3Array& v = *_boxVertices;
    setBox(v, 0, c.x() - hw, c.y() - hh, c.x() + hw, c.y() + hh, c.z());
    setBox(v, 4, c.x() - hw, c.y() - hh, c.x() + hw, c.y() + hh, c.z());
    const float t = hh * 0.75f * 0.5f;
    const float u = std::round(hw - m - t);
    const float y = std::round(m * 1.5f - hh);
    const float s = std::round(t);
    v[8].set(c.x() + u, c.y() + y, c.z());
    v[9].set(c.x() + u + s, c.y() + y + s, c.z());
    v[10].set(c.x() + u - s, c.y() + y + s, c.z());
    v.dirty();
    snapToPixels(v, 0, 4);
    snapToPixelCenters(v, 4, 4);
    _boxGeometry->dirtyDisplayList();
    _boxGeometry->dirtyBound();

    const float w = textWidth(_shownText.get());
    osg::Vec3f origin(c.x(), c.y(), c.z());
    switch (_labelAlignment)
    {
    case 9: origin.set(c.x() - hw + m, c.y() - hh + m, c.z()); break;
    case 10: origin.set(c.x() - (0.75f * hh + m) / 2.0f - w / 2.0f, c.y() - hh + m, c.z()); break;
    case 11: origin.set(c.x() + hw - 2.0f * m - 0.75f * hh - w, c.y() - hh + m, c.z()); break;
    default: break;
    }
    origin.x() = std::round(origin.x());
    origin.y() = std::round(origin.y());
    _shownText->setPosition(origin);
    buildPopup();
}

void QuvDropList::buildPopup()
{
    if (!_open)
    {
        _popupDirty = true;
        return;
    }
    _popupGeode->removeDrawables(1, _popupGeode->getNumDrawables() - 1);
    _itemsGeode->removeDrawables(0, _itemsGeode->getNumDrawables());
    const float m = _margin;
    const float L = (*_boxVertices)[1].x();
    const float B = (*_boxVertices)[1].y();
    float C = 2.0f * _halfWidth - 2.0f * m;
    float S = 0.0f;
    for (const osg::ref_ptr<Option>& option : _items)
    {
        C = std::max(C, textWidth(option->drawable.get()));
        S += TextUtils::getTextHeight(option->drawable.get()) + m;
    }
    const float R = L + C + 2.0f * m;
    const float g = TextUtils::getDescent(_shownText.get());
    const float h = m / 2.0f;
    float T = B - h;
    for (const osg::ref_ptr<Option>& option : _items)
    {
        osgText::Text* text = option->drawable.get();
        const float w = textWidth(text);
        const float o = TextUtils::getTextHeight(text);
        float x = L + m;
        if (_labelAlignment == 10)
            x = (R - L) / 2.0f + L - w / 2.0f;
        else if (_labelAlignment == 11)
            x = R - m - w;
        text->setPosition(osg::Vec3(std::round(x), std::round(T - h - o + g), 0.0f));
        _popupGeode->addDrawable(text);
        _itemsGeode->addDrawable(option->pickQuad.get());
        setBox(*option->pickVertices, 0, L + h, T - o - m, R - h + 1.0f, T, 0.0f);
        option->pickVertices->dirty();
        option->pickQuad->dirtyBound();
        snapToPixels(*option->pickVertices, 0, 4);
        T -= o + m;
    }
    osg::Vec3Array& v = *_popupVertices;
    setBox(v, 0, L, B - S - m, R, B, 0.0f);
    setBox(v, 4, L, B - S - m, R, B, 0.0f);
    v.dirty();
    snapToPixels(v, 0, 4);
    snapToPixelCenters(v, 4, 4);
    _popupGeometry->dirtyBound();
    _popupDirty = false;
}

void QuvDropList::setOpen(bool open)
{
    if (open == _open)
        return;
    _open = open;
    if (open)
    {
        if (_popupDirty)
            buildPopup();
        _content->addChild(_popupGeode.get());
        _content->addChild(_itemsGeode.get());
        highlight(_selection);
    }
    else
    {
        _content->removeChild(_popupGeode.get());
        _content->removeChild(_itemsGeode.get());
    }
}

void QuvDropList::highlight(int index)
{
    if (!validIndex(index))
        return;
    const unsigned shown = _popupGeometry->getPrimitiveSetIndex(_highlightSet.get());
    if (shown < _popupGeometry->getNumPrimitiveSets())
        _popupGeometry->removePrimitiveSet(shown);
    if (validIndex(_highlight))
        _items[_highlight]->drawable->setColor(_shownText->getColor());
    for (unsigned i = 0; i < 4; ++i)
        (*_popupVertices)[8 + i] = (*_items[index]->pickVertices)[i];
    _popupVertices->dirty();
    _popupGeometry->addPrimitiveSet(_highlightSet.get());
    _items[index]->drawable->setColor((*_popupColors)[3]);
    _highlight = index;
}

int QuvDropList::optionAt(const QuvGUIInput& input) const
{
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (input.hitDrawable.get() == _items[i]->pickQuad.get())
            return static_cast<int>(i);
    return -1;
}

void QuvDropList::commit(int index, QuvGUIInput& input)
{
    const int old = _selection;
    if (validIndex(index))
    {
        setSelection(index);
        if (_selection != old)
            sendSelectionEvent(input, *this, old, _selection);
    }
    if (validIndex(index) || _releasedSinceOpening)
    {
        input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
    }
}

bool QuvDropList::handleInput(QuvGUIInput& input)
{
    const bool focused = getFocus();
    switch (input.type)
    {
    case QuvGUIInput::MOVE:
        if (focused)
            highlight(optionAt(input));
        return false;
    case QuvGUIInput::PRESS:
        if (input.button != 1)
            return false;
        if (!focused)
        {
            if (input.hitDrawable.get() != _shownText.get() && input.hitDrawable.get() != _boxGeometry.get())
                return false;
            _releasedSinceOpening = false;
            input.focusAction = QuvGUIInput::TAKE_FOCUS;
            input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
            return true;
        }
        if (!input.hitDrawable)
        {
            input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
            input.flags = QuvGUIInput::SEND_BUTTON_EVENT | QuvGUIInput::PASS_PRESS_ON;
        }
        return true;
    case QuvGUIInput::RELEASE:
        if (input.button != 1 || !focused)
            return false;
        commit(optionAt(input), input);
        _releasedSinceOpening = true;
        return true;
    case QuvGUIInput::KEY_UP:
        if (!focused)
            return false;
        if (input.key == kReturn || input.key == kKeypadEnter)
            commit(_highlight, input);
        else if (input.key == kEscape)
        {
            input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
            input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        }
        return true;
    case QuvGUIInput::KEY_DOWN:
        if (!focused)
            return false;
        if (input.key == kLeft || input.key == kUp)
            highlight(_highlight - 1);
        else if (input.key == kRight || input.key == kDown)
            highlight(_highlight + 1);
        return true;
    default:
        return false;
    }
}

void QuvDropList::setTheme(const QuvTheme* theme)
{
    if (!theme)
        return;
    setPartColor(0, theme->getBorderColor(), STATE_NORMAL);
    setPartColor(1, theme->getBackColor(), STATE_NORMAL);
    setPartColor(2, theme->getTextColor(), STATE_NORMAL);
    setPartColor(3, theme->getHighBackColor(), STATE_NORMAL);
    setPartColor(4, theme->getHighTextColor(), STATE_NORMAL);
    setPartColor(0, theme->getInactiveBorderColor(), STATE_INACTIVE);
    setPartColor(1, theme->getInactiveBackColor(), STATE_INACTIVE);
    setPartColor(2, theme->getInactiveTextColor(), STATE_INACTIVE);
    setPartColor(3, theme->getInactiveHighBackColor(), STATE_INACTIVE);
    setPartColor(4, theme->getInactiveHighTextColor(), STATE_INACTIVE);
}

void QuvDropList::applyColor(int part, const osg::Vec4f& rgba)
{
    switch (part)
    {
    case 0:
        (*_boxColors)[1] = rgba;
        (*_popupColors)[1] = rgba;
        break;
    case 1:
        (*_boxColors)[0] = rgba;
        (*_popupColors)[0] = rgba;
        break;
    case 2:
        _shownText->setColor(rgba);
        for (const osg::ref_ptr<Option>& option : _items)
            option->drawable->setColor(rgba);
        (*_boxColors)[2] = rgba;
        break;
    case 3: (*_popupColors)[2] = rgba; break;
    case 4:
        (*_popupColors)[3] = rgba;
        highlight(_highlight);
        break;
    default: return;
    }
    _boxColors->dirty();
    _popupColors->dirty();
    _boxGeometry->dirtyDisplayList();
    _popupGeometry->dirtyDisplayList();
}

void QuvDropList::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    setPixelAligned(state.pixelSnap);
    setResolutionScale(state.scale);
    layout();
}
