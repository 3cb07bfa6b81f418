#include "gui/QuvColorPicker.h"

#include "gui/KeySymbols.h"

#include <osg/Geode>
#include <osg/Geometry>

namespace {

using quv::keysym::kEscape;

// A part whose vertices all stay at the origin.
osg::Geometry* makePart(const char* name, unsigned vertices, GLenum mode)
{
    osg::Geometry* part = new osg::Geometry;
    part->setName(name);
    part->setVertexArray(new osg::Vec3Array(vertices));
    part->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<GLsizei>(vertices)));
    return part;
}

} // namespace

QuvColorPicker::QuvColorPicker()
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(makePart("box_background", 4, GL_QUADS));
    geode->addDrawable(makePart("box_border", 4, GL_LINE_LOOP));
    geode->addDrawable(makePart("box_color", 4, GL_QUADS));
    geode->addDrawable(makePart("box_arrow", 3, GL_TRIANGLES));
    osg::ref_ptr<osg::Group> content = new osg::Group;
    content->addChild(geode.get());
    setModel(content.get());
    setLength(1.0f);
}

QuvColorPicker::~QuvColorPicker() = default;

int QuvColorPicker::GetType() const { return 20; }

void QuvColorPicker::SetAlignment(int alignment, const char* /*part*/)
{
    _alignment = alignment;
    updateSize();
}

int QuvColorPicker::GetAlignment(const char* /*part*/) { return _alignment; }

void QuvColorPicker::SetFontSize(int size)
{
    _fontSize = size;
    updateSize();
}

void QuvColorPicker::setLength(float length)
{
    if (!(length > 0.0f))
        return;
    _length = length;
    updateSize();
}

float QuvColorPicker::getLength() const { return _halfWidth / (_halfHeight * 7.5f); }

void QuvColorPicker::updateSize()
{
    _halfHeight = _fontSize > 0 ? static_cast<float>(_fontSize) / 1.5f : 20.0f;
    _halfWidth = _halfHeight * 7.5f * _length;
}

bool QuvColorPicker::handleInput(QuvGUIInput& input)
{
    if (!getFocus())
    {
        if (input.type != QuvGUIInput::PRESS || input.button != 1 || !input.hitDrawable)
            return false;
        input.focusAction = QuvGUIInput::TAKE_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        return true;
    }
    if (input.type == QuvGUIInput::PRESS && input.button == 1)
    {
        if (!input.hitDrawable)
        {
            input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
            input.flags = QuvGUIInput::SEND_BUTTON_EVENT | QuvGUIInput::PASS_PRESS_ON;
        }
        return true;
    }
    if (input.type == QuvGUIInput::KEY_UP)
    {
        if (input.key == kEscape)
        {
            input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
            input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        }
        return true;
    }
    return false;
}
