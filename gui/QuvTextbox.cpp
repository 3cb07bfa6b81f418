#include "gui/QuvTextbox.h"

#include "gui/KeySymbols.h"
#include "platform/Encoding.h"
#include "core/EventIds.h"
#include "core/QuvGlobalState.h"
#include "gui/QuvTheme.h"
#include "gui/ShortenText.h"

#include <algorithm>
#include <cmath>

namespace {

using quv::keysym::kBackSpace;
using quv::keysym::kReturn;
using quv::keysym::kEscape;
using quv::keysym::kHome;
using quv::keysym::kLeft;
using quv::keysym::kRight;
using quv::keysym::kEnd;
using quv::keysym::kKeypadEnter;
using quv::keysym::kDelete;

bool isContinuationByte(unsigned char c) { return (c & 0xC0u) == 0x80u; }

bool endsEditing(int key) { return key == kReturn || key == kKeypadEnter || key == kEscape; }

// The character a key carries: its UTF-8 bytes packed from the lowest byte
// up to the first zero byte (at most four), decoded; bytes that are no UTF-8
// give U+FFFD. 0 for a key without bytes.
char32_t keyCharacter(int key)
{
    std::string bytes;
    for (unsigned value = static_cast<unsigned>(key); (value & 0xFFu) != 0 && bytes.size() < 4; value >>= 8)
        bytes.push_back(static_cast<char>(value & 0xFFu));
    const std::u16string units = quv::toWide(bytes);
    if (units.empty())
        return 0;
    const char32_t first = units[0];
    if (first >= 0xD800 && first <= 0xDBFF && units.size() > 1)
        return 0x10000 + ((first - 0xD800) << 10) + (units[1] - 0xDC00);
    return first;
}

// The character as a text of the encoding stores it: with encoding 1 its one
// byte, and nothing for a character above 255, which that encoding cannot
// hold (its low byte would be another character); otherwise UTF-8.
std::string storedCharacter(char32_t character, int encoding)
{
    std::string stored;
    if (character == 0)
        return stored;
    if (encoding != 1)
        quv::appendUtf8(stored, character);
    else if (character < 256)
        stored.push_back(static_cast<char>(character));
    return stored;
}

} // namespace

BlinkCursorCallback::BlinkCursorCallback(osg::Geode* geode, osg::Drawable* cursor) : _geode(geode), _cursor(cursor) {}

void BlinkCursorCallback::show(bool shown)
{
    if (shown == _shown)
        return;
    _shown = shown;
    if (shown)
        _geode->addDrawable(_cursor.get());
    else
        _geode->removeDrawable(_cursor.get());
}

void BlinkCursorCallback::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    _lastChange = osg::Timer::instance()->tick();
    show(enabled);
}

void BlinkCursorCallback::restart()
{
    _lastChange = osg::Timer::instance()->tick();
    show(true);
}

void BlinkCursorCallback::operator()(osg::Node* node, osg::NodeVisitor* nv)
{
    const osg::Timer_t now = osg::Timer::instance()->tick();
    if (_enabled && osg::Timer::instance()->delta_s(_lastChange, now) >= _interval)
    {
        show(!_shown);
        _lastChange = now;
    }
    traverse(node, nv);
}

QuvTextbox::QuvTextbox()
{
    setPartCount(5);
    _boxVertices = new osg::Vec3Array(8);
    _boxColors = new osg::Vec4Array(2);
    _box = new osg::Geometry;
    _box->setUseDisplayList(false);
    _box->setVertexArray(_boxVertices.get());
    _box->setColorArray(_boxColors.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    _box->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    _box->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 4, 4));
    _cursorVertices = new osg::Vec3Array(4);
    _cursorColors = new osg::Vec4Array(1);
    _cursor = new osg::Geometry;
    _cursor->setUseDisplayList(false);
    _cursor->setVertexArray(_cursorVertices.get());
    _cursor->setColorArray(_cursorColors.get(), osg::Array::BIND_OVERALL);
    _cursor->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    _text = TextUtils::createText();
    _text->setAlignment(osgText::TextBase::LEFT_BASE_LINE);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(_box.get());
    geode->addDrawable(_text.get());
    _blink = new BlinkCursorCallback(geode.get(), _cursor.get());
    geode->setUpdateCallback(_blink.get());
    setModel(geode.get());

    setLength(1.0f);
    setTheme(&QuvTheme::get());
    getTransform()->setFollowResolution(true);
    SetObjectName("Textbox");
}

QuvTextbox::~QuvTextbox() = default;

int QuvTextbox::encoding() const
{
    const int own = const_cast<QuvTextbox*>(this)->QuvNode::GetEncoding();
    return own == 0 ? QuvGlobalState::get().textEncoding : own;
}

int QuvTextbox::characterCount() const
{
    if (encoding() == 1)
        return static_cast<int>(_value.size());
    return static_cast<int>(std::count_if(_value.begin(), _value.end(),
                                          [](char c) { return !isContinuationByte(static_cast<unsigned char>(c)); }));
}

std::size_t QuvTextbox::byteOffset(int index) const
{
    if (encoding() == 1)
        return std::min(static_cast<std::size_t>(std::max(index, 0)), _value.size());
    int seen = 0;
    for (std::size_t i = 0; i < _value.size(); ++i)
        if (!isContinuationByte(static_cast<unsigned char>(_value[i])) && seen++ == index)
            return i;
    return _value.size();
}

void QuvTextbox::Reset()
{
    QuvGUINode::Reset();
    _value.clear();
    _cursorIndex = 0;
    _fontSize = 0;
    _overflow = 12;
    _textAlignment = 9;
    _boxAlignment = 4;
    setLength(1.0f);
}

int QuvTextbox::GetType() const { return 9; }

void QuvTextbox::SetEncoding(int encoding)
{
    QuvNode::SetEncoding(encoding);
    relayout();
}

void QuvTextbox::SetText(const char* text)
{
    _value = text ? text : "";
    _cursorIndex = characterCount();
    relayout();
}

const char* QuvTextbox::GetText() { return _value.c_str(); }

void QuvTextbox::SetAlignment(int alignment, const char* part)
{
    if (!part || !part[0])
        _boxAlignment = alignment;
    else if (std::string(part) == "2")
        _textAlignment = alignment;
    else
        return;
    relayout();
}

int QuvTextbox::GetAlignment(const char* part)
{
    if (!part || !part[0])
        return _boxAlignment;
    return std::string(part) == "2" ? _textAlignment : 0;
}

void QuvTextbox::SetTextOverflow(int mode, const char* /*part*/)
{
    _overflow = mode;
    relayout();
}

int QuvTextbox::GetTextOverflow(const char* /*part*/) { return _overflow; }

void QuvTextbox::SetFontSize(int size)
{
    QuvTextNodeInterface::SetFontSize(size);
    _fontSize = size;
    relayout();
}

void QuvTextbox::setFocus(bool focus)
{
    QuvGUINode::setFocus(focus);
    showFocusLook();
    relayout();
    _freshFocus = focus;
}

void QuvTextbox::setLength(float length)
{
    if (!(length > 0.0f))
        return;
    _length = length;
    relayout();
}

float QuvTextbox::getLength() const { return _halfWidth / (_halfHeight * 7.5f); }

void QuvTextbox::setCursorPosition(int position)
{
    const int count = characterCount();
    if (position < 0)
        position += count + 1;
    _cursorIndex = std::min(std::max(position, 0), count);
    placeCursor();
}

void QuvTextbox::relayout()
{
    _text->setColor(getPartColor(2, colorState()));
    TextUtils::setText(_text.get(), _value, QuvNode::GetEncoding());
    float characterSize = 0.0f;
    if (_fontSize <= 0)
    {
        // Sized from the half height before this step, as after a font size.
        characterSize = 1.5f * _halfHeight;
        _halfHeight = 20.0f;
    }
    else
    {
        characterSize = static_cast<float>(_fontSize);
        _text->setFontResolution(_fontSize, _fontSize);
        _halfHeight = characterSize / 1.5f;
    }
    _text->setCharacterSize(characterSize);
    _margin = _halfHeight / 2.0f;
    _halfWidth = _halfHeight * 7.5f * _length;

    const float available = 2.0f * _halfWidth - 2.0f * _margin;
    const float width = textWidth(_text.get());
    if (_overflow == 0)
        _halfWidth = std::max(_halfWidth, (2.0f * _margin + width) / 2.0f);
    else if (_overflow == 1 && width > available)
        _text->setCharacterSize(available / width * characterSize);
    else if (_overflow == 12)
    {
        // Only the shown text is cut; the text itself stays whole.
        std::string shown = _value;
        shortenTextToWidth(shown, QuvNode::GetEncoding(), _text.get(), available);
        _cursorIndex = std::min(std::max(_cursorIndex, 0), characterCount());
    }
    placeBox();
}

void QuvTextbox::placeBox()
{
    const float hw = _halfWidth;
    const float hh = _halfHeight;
    const osg::Vec3f c = alignmentOffset(_boxAlignment, hw, hh);
    const osg::Vec3f corners[4] = {osg::Vec3f(c.x() - hw, c.y() + hh, c.z()), osg::Vec3f(c.x() - hw, c.y() - hh, c.z()),
                                   osg::Vec3f(c.x() + hw, c.y() - hh, c.z()), osg::Vec3f(c.x() + hw, c.y() + hh, c.z())};
    for (int i = 0; i < 4; ++i)
        (*_boxVertices)[i] = (*_boxVertices)[i + 4] = corners[i];
    _boxVertices->dirty();
    _box->dirtyBound();
    snapToPixels(*_boxVertices, 0, 4);
    snapToPixelCenters(*_boxVertices, 4, 4);

    const float w = textWidth(_text.get());
    osg::Vec3f origin(c.x(), c.y(), c.z());
    const float y = c.y() + _margin - hh;
    switch (_textAlignment)
    {
    case 9: origin.set(c.x() + _margin - hw, y, c.z()); break;
    case 10: origin.set(c.x() - w / 2.0f, y, c.z()); break;
    case 11: origin.set(c.x() + hw - _margin - w, y, c.z()); break;
    default: break;
    }
    origin.x() = std::round(origin.x());
    origin.y() = std::round(origin.y());
    _text->setPosition(origin);
    placeCursor();
}

void QuvTextbox::placeCursor()
{
    const osg::Vec2 p = TextUtils::getCursorPosition(_text.get(), _cursorIndex);
    const float w = 0.1f * _halfHeight;
    const float h = _text->getCharacterHeight();
    (*_cursorVertices)[0].set(p.x(), p.y() + h, 0.0f);
    (*_cursorVertices)[1].set(p.x(), p.y(), 0.0f);
    (*_cursorVertices)[2].set(p.x() + w, p.y(), 0.0f);
    (*_cursorVertices)[3].set(p.x() + w, p.y() + h, 0.0f);
    _cursorVertices->dirty();
    _cursor->dirtyBound();
}

void QuvTextbox::showFocusLook()
{
    _blink->setEnabled(getFocus());
    (*_boxColors)[1] = getCurrentPartColor(getFocus() ? 4 : 0);
    _boxColors->dirty();
}

void QuvTextbox::sendTextEvent(const std::string& oldText, int key)
{
    quv::Event event(TEXTBOX_EVENT);
    event.setValue<int>("id", GetID());
    event.setValue<const char*>("oldText", oldText.c_str());
    event.setValue<const char*>("newText", _value.c_str());
    event.setValue<int>("key", key);
    sendEvent(event, QuvEventTarget::SEND_TO_HUB);
}

bool QuvTextbox::handleInput(QuvGUIInput& input)
{
    const bool focused = getFocus();
    const bool hitsBox = input.hitDrawable.get() == _text.get() || input.hitDrawable.get() == _box.get();
    switch (input.type)
    {
    case QuvGUIInput::PRESS:
        if (input.button != 1)
            return false;
        if (!focused)
        {
            if (!hitsBox)
                return false;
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
        return input.button == 1 && focused;
    case QuvGUIInput::CHARACTER:
    {
        if (!focused)
            return false;
        _blink->restart();
        const std::string character = storedCharacter(keyCharacter(input.key), encoding());
        const std::string oldText = _value;
        _value.insert(byteOffset(_cursorIndex), character);
        if (!character.empty())
            ++_cursorIndex;
        relayout();
        sendTextEvent(oldText, input.key);
        return true;
    }
    case QuvGUIInput::KEY_UP:
        if (!focused)
            return false;
        if (!_freshFocus && endsEditing(input.key))
        {
            input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
            input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        }
        return true;
    case QuvGUIInput::KEY_DOWN:
    {
        if (!focused)
            return false;
        const std::string oldText = _value;
        const int key = input.key;
        if (key == kBackSpace || key == kDelete || key == kHome || key == kEnd || key == kLeft || key == kRight)
            _blink->restart();
        if (key == kBackSpace && _cursorIndex >= 1)
        {
            const std::size_t from = byteOffset(_cursorIndex - 1);
            _value.erase(from, byteOffset(_cursorIndex) - from);
            --_cursorIndex;
            relayout();
        }
        else if (key == kDelete && _cursorIndex < characterCount())
        {
            const std::size_t from = byteOffset(_cursorIndex);
            _value.erase(from, byteOffset(_cursorIndex + 1) - from);
            relayout();
        }
        else
        {
            if (endsEditing(key))
                _freshFocus = false;
            else if (key == kHome)
                _cursorIndex = 0;
            else if (key == kEnd)
                _cursorIndex = characterCount();
            else if (key == kLeft && _cursorIndex > 0)
                --_cursorIndex;
            else if (key == kRight && _cursorIndex < characterCount())
                ++_cursorIndex;
            placeCursor();
        }
        sendTextEvent(oldText, key);
        return true;
    }
    default:
        return false;
    }
}

void QuvTextbox::setTheme(const QuvTheme* theme)
{
    if (!theme)
        return;
    setPartColor(0, theme->getBorderColor(), STATE_NORMAL);
    setPartColor(1, theme->getBackColor(), STATE_NORMAL);
    setPartColor(2, theme->getTextColor(), STATE_NORMAL);
    setPartColor(3, theme->getActiveTextColor(), STATE_NORMAL);
    setPartColor(4, theme->getHighBorderColor(), STATE_NORMAL);
    setPartColor(0, theme->getInactiveBorderColor(), STATE_INACTIVE);
    setPartColor(1, theme->getInactiveBackColor(), STATE_INACTIVE);
    setPartColor(2, theme->getInactiveTextColor(), STATE_INACTIVE);
    setPartColor(3, theme->getInactiveTextColor(), STATE_INACTIVE);
    setPartColor(4, theme->getInactiveHighBorderColor(), STATE_INACTIVE);
}

void QuvTextbox::applyColor(int part, const osg::Vec4f& rgba)
{
    switch (part)
    {
    case 0:
    case 4: showFocusLook(); break;
    case 1:
        (*_boxColors)[0] = rgba;
        _boxColors->dirty();
        break;
    case 2: relayout(); break;
    case 3:
        (*_cursorColors)[0] = rgba;
        _cursorColors->dirty();
        break;
    default: break;
    }
}

void QuvTextbox::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    setPixelAligned(state.pixelSnap);
    setResolutionScale(state.scale);
    placeBox();
}
