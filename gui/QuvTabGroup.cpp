#include "gui/QuvTabGroup.h"

#include "core/FloatToInt.h"
#include "gui/BoxCorners.h"
#include "gui/QuvTheme.h"
#include "gui/ShortenText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTabUnit = 50.0f;

osg::Geometry* makeQuad(const char* name)
{
    osg::Geometry* quad = new osg::Geometry;
    quad->setName(name);
    quad->setVertexArray(new osg::Vec3Array(4));
    quad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    return quad;
}

} // namespace

QuvTabGroup::QuvTabGroup()
{
    setPartCount(5);
    _background = makeQuad("background");
    _highlight = makeQuad("highlight");
    _border = new osg::Geometry;
    _border->setName("border");
    _border->setVertexArray(new osg::Vec3Array);
    for (osg::Geometry* drawn : {_background.get(), _highlight.get(), _border.get()})
    {
        drawn->setColorArray(new osg::Vec4Array(1), osg::Array::BIND_OVERALL);
        drawn->setUseDisplayList(false);
    }
    _template = TextUtils::createText();
    _template->setName("label");
    _template->setAlignment(osgText::TextBase::LEFT_BASE_LINE);

    _tabGeode = new osg::Geode;
    _tabGeode->addDrawable(_background.get());
    _tabGeode->addDrawable(_highlight.get());
    _tabGeode->addDrawable(_border.get());
    _tabGeode->setNodeMask(_tabGeode->getNodeMask() & ~0x4u);
    _pickGeode = new osg::Geode;
    _pickGeode->setNodeMask(0x4u);
    osg::ref_ptr<osg::Group> content = new osg::Group;
    content->addChild(_tabGeode.get());
    content->addChild(_pickGeode.get());
    setModel(content.get());

    setLength(0.1f);
    setTheme(&QuvTheme::get());
    getTransform()->setFollowResolution(true);
    SetObjectName("TabGroup");
}

QuvTabGroup::~QuvTabGroup() = default;

const osg::Vec3Array* QuvTabGroup::getBoxVertices() const
{
    return static_cast<const osg::Vec3Array*>(_background->getVertexArray());
}

void QuvTabGroup::Reset()
{
    QuvGUINode::Reset();
    _labelAlignment = 9;
    _alignment = 4;
    _overflow = 0;
    _fontSize = 0;
    _selected = 0;
    for (const osg::ref_ptr<TabItem>& tab : _tabs)
    {
        _tabGeode->removeDrawable(tab->label.get());
        _pickGeode->removeDrawable(tab->pickQuad.get());
    }
    _tabs.clear();
    setLength(0.1f);
}

int QuvTabGroup::GetType() const { return 18; }

void QuvTabGroup::SetProperty(const char* property, float* values, int count)
{
    if (!property || std::string(property) != "vertical" || count < 1 || !values)
        return;
    _vertical = quv::truncateToInt(values[0]) == -1 ? !_vertical : values[0] != 0.0f;
    relayout();
}

int QuvTabGroup::GetProperty(const char* property, float* values, int count)
{
    if (!property || std::string(property) != "vertical" || count <= 0 || !values)
        return 0;
    values[0] = _vertical ? 1.0f : 0.0f;
    return 1;
}

void QuvTabGroup::SetEncoding(int encoding)
{
    QuvNode::SetEncoding(encoding);
    for (const osg::ref_ptr<TabItem>& tab : _tabs)
        TextUtils::setText(tab->label.get(), tab->text, encoding);
    relayout();
}

const char* QuvTabGroup::GetText() { return validIndex(_selected) ? _tabs[_selected]->text.c_str() : nullptr; }

void QuvTabGroup::SetAlignment(int alignment, const char* part)
{
    if (!part || !part[0])
        _alignment = alignment;
    else if (partIndex(part) == 2)
        _labelAlignment = alignment;
    else
        return;
    relayout();
}

int QuvTabGroup::GetAlignment(const char* part)
{
    if (!part || !part[0])
        return _alignment;
    return partIndex(part) == 2 ? _labelAlignment : 0;
}

void QuvTabGroup::SetTextOverflow(int mode, const char* /*part*/)
{
    _overflow = mode;
    setLength(_length);
}

int QuvTabGroup::GetTextOverflow(const char* /*part*/) { return _overflow; }

void QuvTabGroup::SetFontSize(int size)
{
    QuvTextNodeInterface::SetFontSize(size);
    _fontSize = size;
    SetTextOverflow(0, nullptr);
}

void QuvTabGroup::setLength(float length)
{
    if (!(length > 0.0f))
        return;
    _length = length;
    relayout();
}

float QuvTabGroup::getLength() const { return _halfTabWidth / kTabUnit; }

osgText::TextBase* QuvTabGroup::getTextDrawable(int index) const
{
    if (index == 0)
        return _template.get();
    return index >= 1 && index <= static_cast<int>(_tabs.size()) ? _tabs[index - 1]->label.get() : nullptr;
}

void QuvTabGroup::insertItem(int index, const char* text)
{
    osg::ref_ptr<TabItem> tab = new TabItem;
    tab->text = text ? text : "";
    tab->label = osg::clone(_template.get());
    tab->label->setAlignment(osgText::TextBase::LEFT_BASE_LINE);
    TextUtils::setText(tab->label.get(), tab->text, QuvNode::GetEncoding());
    tab->pickQuad = makeQuad("");
    if (validIndex(index))
    {
        _tabs.insert(_tabs.begin() + index, tab);
        if (_selected >= index)
            ++_selected;
    }
    else
        _tabs.push_back(tab);
    _tabGeode->addDrawable(tab->label.get());
    _pickGeode->addDrawable(tab->pickQuad.get());
    relayout();
}

void QuvTabGroup::deleteItem(int index)
{
    if (!validIndex(index))
        return;
    const osg::ref_ptr<TabItem> tab = _tabs[index];
    _tabGeode->removeDrawable(tab->label.get());
    _pickGeode->removeDrawable(tab->pickQuad.get());
    _tabs.erase(_tabs.begin() + index);
    if (_selected == index)
        _selected = 0;
    else if (_selected > index)
        --_selected;
    relayout();
}

const char* QuvTabGroup::getItemText(int index) { return validIndex(index) ? _tabs[index]->text.c_str() : nullptr; }

void QuvTabGroup::setSelection(int index)
{
    if (!validIndex(index))
        return;
    _selected = index;
    refreshHighlight();
}

void QuvTabGroup::relayout()
{
    const float c0 = _halfHeight * 1.5f;
    float characterSize = 0.0f;
    if (_fontSize > 0)
    {
        characterSize = static_cast<float>(_fontSize);
        _halfHeight = 0.75f * characterSize;
    }
    else
    {
        characterSize = static_cast<float>(quv::truncateToInt(c0));
        _halfHeight = 20.0f;
    }
    _margin = _halfHeight / 1.5f;
    _halfTabWidth = _length * kTabUnit;
    const int encoding = QuvNode::GetEncoding();
    for (const osg::ref_ptr<TabItem>& tab : _tabs)
    {
        tab->label->setCharacterSize(characterSize);
        if (_fontSize > 0)
            tab->label->setFontResolution(_fontSize, _fontSize);
        TextUtils::setText(tab->label.get(), tab->text, encoding);
    }

    const float tabWidth = 2.0f * _halfTabWidth;
    float d = tabWidth;
    if (_overflow == 0)
        for (const osg::ref_ptr<TabItem>& tab : _tabs)
            d = std::max(d, std::max(tabWidth, 2.0f * _margin + textWidth(tab->label.get())));
    float W = _vertical ? d : 0.0f;
    for (const osg::ref_ptr<TabItem>& tab : _tabs)
    {
        const float available = (_vertical ? d : tabWidth) - 2.0f * _margin;
        const float w = textWidth(tab->label.get());
        if (_overflow == 12)
        {
            // The label shows a cut copy; the tab keeps its text for the
            // next layout and for the item list.
            std::string shown = tab->text;
            shortenTextToWidth(shown, encoding, tab->label.get(), available);
        }
        else if (_overflow == 1 && w > available)
            tab->label->setCharacterSize(available / w * c0);
        if (_vertical)
            tab->width = d;
        else
        {
            tab->width = _overflow == 0 ? std::max(tabWidth, 2.0f * _margin + w) : tabWidth;
            W += tab->width;
        }
    }
    const float H = _vertical ? static_cast<float>(_tabs.size()) * 2.0f * _halfHeight : 2.0f * _halfHeight;

    const osg::Vec3f c = alignmentOffset(_alignment, W / 2.0f, H / 2.0f);
    osg::Vec3Array& box = *static_cast<osg::Vec3Array*>(_background->getVertexArray());
    setBoxCorners(box, c.x(), c.y(), c.z(), W / 2.0f, H / 2.0f);
    _background->dirtyBound();
    snapToPixels(box, 0, 4);

    osg::ref_ptr<osg::Vec3Array> border = new osg::Vec3Array(box.begin(), box.end());
    // Side by side the walk runs along the centre line from the left edge;
    // stacked, down the centre line from the top edge.
    float x = _vertical ? c.x() : c.x() - W / 2.0f;
    float y = _vertical ? c.y() + H / 2.0f : c.y();
    for (std::size_t i = 0; i < _tabs.size(); ++i)
    {
        TabItem& tab = *_tabs[i];
        const float u = tab.width / 2.0f;
        const float t = _halfHeight;
        if (_vertical)
            y -= t;
        else
            x += u;
        osg::Vec3Array& quad = *static_cast<osg::Vec3Array*>(tab.pickQuad->getVertexArray());
        setBoxCorners(quad, x, y, 0.0f, u, t);
        tab.pickQuad->dirtyBound();
        snapToPixels(quad, 0, 4);
        if (i > 0)
        {
            border->push_back(osg::Vec3f(x - u, y + t, 0.0f));
            border->push_back(_vertical ? osg::Vec3f(x + u, y + t, 0.0f) : osg::Vec3f(x - u, y - t, 0.0f));
        }
        const float w = textWidth(tab.label.get());
        const float b = std::round(tab.label->getCharacterHeight() / 3.0f);
        osg::Vec3f origin(x, y, c.z());
        switch (_labelAlignment)
        {
        case 9: origin.set(x - u + _margin, y - b, c.z()); break;
        case 10: origin.set(x - w / 2.0f, y - b, c.z()); break;
        case 11: origin.set(x + u - _margin - w, y - b, c.z()); break;
        default: break;
        }
        origin.x() = std::round(origin.x());
        origin.y() = std::round(origin.y());
        tab.label->setPosition(origin);
        if (_vertical)
            y -= t;
        else
            x += u;
    }
    _border->setVertexArray(border.get());
    _border->removePrimitiveSet(0, _border->getNumPrimitiveSets());
    _border->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 0, 4));
    _border->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 4, static_cast<GLsizei>(border->size() - 4)));
    _border->dirtyBound();
    snapToPixelCenters(*border, 0, 0);
    refreshHighlight();
}

void QuvTabGroup::refreshHighlight()
{
    for (const osg::ref_ptr<TabItem>& tab : _tabs)
        tab->label->setColor(getCurrentPartColor(2));
    if (validIndex(_selected))
    {
        TabItem& tab = *_tabs[_selected];
        _highlight->setVertexArray(tab.pickQuad->getVertexArray());
        tab.label->setColor(getCurrentPartColor(4));
    }
    else
        _highlight->setVertexArray(new osg::Vec3Array(4));
    _highlight->dirtyBound();
}

bool QuvTabGroup::handleInput(QuvGUIInput& input)
{
    if (input.button != 1)
        return false;
    if (input.type == QuvGUIInput::PRESS)
    {
        for (std::size_t i = 0; i < _tabs.size(); ++i)
        {
            if (input.hitDrawable.get() != _tabs[i]->pickQuad.get())
                continue;
            const int old = _selected;
            setSelection(static_cast<int>(i));
            if (_selected != old)
                sendSelectionEvent(input, *this, old, _selected);
            break;
        }
        input.focusAction = QuvGUIInput::TAKE_FOCUS;
        input.flags = 0;
        return true;
    }
    if (input.type == QuvGUIInput::RELEASE && getFocus())
    {
        input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
        input.flags = 0;
        return true;
    }
    return false;
}

void QuvTabGroup::setTheme(const QuvTheme* theme)
{
    if (!theme)
        return;
    setPartColor(0, theme->getHighBorderColor(), STATE_NORMAL);
    setPartColor(1, theme->getActiveBackColor(), STATE_NORMAL);
    setPartColor(2, theme->getActiveTextColor(), STATE_NORMAL);
    setPartColor(3, theme->getHighBackColor(), STATE_NORMAL);
    setPartColor(4, theme->getHighTextColor(), STATE_NORMAL);
    setPartColor(0, theme->getInactiveHighBorderColor(), STATE_INACTIVE);
    setPartColor(1, theme->getInactiveBackColor(), STATE_INACTIVE);
    setPartColor(2, theme->getInactiveTextColor(), STATE_INACTIVE);
    setPartColor(3, theme->getInactiveHighBackColor(), STATE_INACTIVE);
    setPartColor(4, theme->getInactiveHighTextColor(), STATE_INACTIVE);
}

void QuvTabGroup::colour(osg::Geometry& geometry, const osg::Vec4f& rgba)
{
    auto* colours = static_cast<osg::Vec4Array*>(geometry.getColorArray());
    (*colours)[0] = rgba;
    colours->dirty();
}

void QuvTabGroup::applyColor(int part, const osg::Vec4f& rgba)
{
    switch (part)
    {
    case 0: colour(*_border, rgba); break;
    case 1: colour(*_background, rgba); break;
    case 3: colour(*_highlight, rgba); break;
    case 2:
    case 4: refreshHighlight(); break;
    default: break;
    }
}

void QuvTabGroup::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    setPixelAligned(state.pixelSnap);
    setResolutionScale(state.scale);
    relayout();
}
