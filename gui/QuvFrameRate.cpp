#include "gui/QuvFrameRate.h"

#include "core/GLXHelpers.h"
#include "core/QuvGlobalState.h"
#include "gui/QuvGPUTimer.h"
#include "platform/Thread.h"
#include "scene/TextUtils.h"

#include <osg/BlendFunc>
#include <osg/GL>
#include <osg/State>
#include <osg/Viewport>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct LineLook
{
    const char* label;
    osg::Vec4 colour;
};

// Label and colour of each line, in the order of QuvFrameRate::Line.
const LineLook kLines[] = {
    {"Frame Rate: ", {1.0f, 1.0f, 1.0f, 1.0f}},    {"Update: ", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"Cull: ", {0.0f, 1.0f, 1.0f, 1.0f}},          {"Draw: ", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"GPU: ", {1.0f, 0.5f, 0.0f, 1.0f}},           {"Primitives: ", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Drawables: ", {1.0f, 1.0f, 0.0f, 1.0f}},     {"Effect Compose:", {1.0f, 0.3f, 0.9f, 1.0f}},
    {"Sys Mem: ", {1.0f, 0.5f, 0.0f, 1.0f}},       {"GPU Mem: ", {1.0f, 0.5f, 0.0f, 1.0f}},
};

constexpr int kTextSize = 16;

osgText::Text* makeText(osgText::Font* font, const osg::Vec4& colour, const std::string& value)
{
    auto* text = new osgText::Text;
    if (font)
        text->setFont(font);
    text->setColor(colour);
    text->setCharacterSize(kTextSize);
    text->setFontResolution(kTextSize, kTextSize);
    text->setAlignment(osgText::Text::LEFT_BASE_LINE);
    text->setUseDisplayList(false);
    text->setText(value);
    return text;
}

std::string formatted(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string memoryLine(int used, int total)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d of %d MB", used, total);
    return buffer;
}

} // namespace

QuvFrameRate::QuvFrameRate(osg::State* state)
    : _state(state), _stateSet(new osg::StateSet), _viewport(new osg::Viewport(0, 0, 1280, 1024)),
      _projection(new osg::RefMatrixd(osg::Matrixd::ortho2D(0, 1280, 0, 1024))), _modelView(new osg::RefMatrixd)
{
    _stateSet->setAttribute(_viewport.get());
    _stateSet->setAttributeAndModes(new osg::BlendFunc, osg::StateAttribute::ON);
    _stateSet->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    _stateSet->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // The box is plain colour, whatever texture the windows left bound.
    _stateSet->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF);
    const std::int64_t physical = quv::getTotalPhysicalMemoryMB(), address = quv::getTotalVirtualMemoryMB();
    _systemTotalMB = static_cast<int>(std::min(physical, address));
}

QuvFrameRate::~QuvFrameRate() = default;

void QuvFrameRate::recordFrame(const FrameRecord& frame, const QuvRenderStats& totals)
{
    _last = (_last + 1) % kRingSize;
    _ring[static_cast<std::size_t>(_last)] = frame;
    _recorded = std::min(_recorded + 1, kRingSize);
    _windowCount = static_cast<int>(frame.windows.size());
    _totals = totals;
}

double QuvFrameRate::frameRate() const
{
    double sum = 0.0;
    for (const FrameRecord& slot : _ring)
        sum += slot.frameTime;
    return _recorded > 0 && sum > 0.0 ? _recorded / sum : 0.0;
}

double QuvFrameRate::updateMilliseconds() const
{
    double sum = 0.0;
    for (const FrameRecord& slot : _ring)
        sum += slot.updateTime;
    return _recorded > 0 ? sum * 1000.0 / _recorded : 0.0;
}

std::vector<QuvFrameRate::WindowAverage> QuvFrameRate::windowAverages() const
{
    std::vector<WindowAverage> averages(static_cast<std::size_t>(_windowCount));
    for (const FrameRecord& slot : _ring)
        for (std::size_t i = 0; i < std::min(averages.size(), slot.windows.size()); ++i)
        {
            WindowAverage& a = averages[i];
            ++a.count;
            a.cull += slot.windows[i].cullTime;
            a.draw += slot.windows[i].drawTime;
            a.gpu += slot.windows[i].gpuTime;
        }
    for (WindowAverage& a : averages)
        if (a.count > 0)
        {
            a.cull = a.cull * 1000.0 / a.count;
            a.draw = a.draw * 1000.0 / a.count;
            a.gpu = a.gpu * 1000.0 / a.count;
        }
    return averages;
}

void QuvFrameRate::makeTexts()
{
    _textsMade = true;
    osg::ref_ptr<osgText::Font> font = TextUtils::findFont("arial.ttf", 1);
    for (int line = 0; line < LINE_COUNT; ++line)
    {
        const LineLook& look = kLines[line];
        const char* start = line == FRAME_RATE || line == UPDATE ? "0123456789." : "1000.00";
        _labels[static_cast<std::size_t>(line)] = makeText(font.get(), look.colour, look.label);
        _values[static_cast<std::size_t>(line)] = makeText(font.get(), look.colour, start);
    }
    osg::ref_ptr<osgText::Text> column = makeText(font.get(), osg::Vec4(1, 1, 1, 1), "1000.00");
    _valueColumnWidth = std::round(column->getBoundingBox().xMax());
    _timerQueries = QuvGPUTimer::supported(_state);
    _gpuMemoryKnown = quv::hasGPUMemoryInfo();
    _gpuTotalMB = _gpuMemoryKnown ? quv::getGPUTotalMemoryMB() : 0;
}

void QuvFrameRate::applyDpiScale()
{
    QuvDpiScaler& dpi = QuvGlobalState::get().dpi;
    const float scale = dpi.getScale();
    if (scale == _dpiScale)
        return;
    _dpiScale = scale;
    const int size = dpi.scaleY(kTextSize);
    for (std::size_t i = 0; i < _labels.size(); ++i)
        for (osgText::Text* text : {_labels[i].get(), _values[i].get()})
        {
            text->setCharacterSize(static_cast<float>(size));
            text->setFontResolution(static_cast<unsigned>(size), static_cast<unsigned>(size));
        }
}

void QuvFrameRate::draw(int width, int height)
{
    if (_mode == 0 || !_state)
        return;
    _viewport->setViewport(0, 0, width, height);
    _projection->makeOrtho(0, width, 0, height, -1, 1);
    _state->applyProjectionMatrix(_projection.get());
    _state->applyModelViewMatrix(_modelView.get());
    _state->pushStateSet(_stateSet.get());
    _state->apply();
    _state->applyModelViewAndProjectionUniformsIfRequired();
    osg::RenderInfo info(_state, nullptr);
    drawStatistics(info, height);
    _state->popStateSet();
    _state->apply();
}

void QuvFrameRate::releaseGLObjects()
{
    if (!_state)
        return;
    for (std::size_t i = 0; i < _labels.size(); ++i)
        for (osgText::Text* text : {_labels[i].get(), _values[i].get()})
            if (text)
                text->releaseGLObjects(_state);
}

void QuvFrameRate::drawBox(float left, float bottom, float right, float top) const
{
    glBegin(GL_QUADS);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
}

void QuvFrameRate::drawText(osg::RenderInfo& info, osgText::Text& text)
{
    osg::StateSet* own = text.getStateSet();
    if (own)
    {
        _state->pushStateSet(own);
        _state->apply();
        _state->applyModelViewAndProjectionUniformsIfRequired();
    }
    text.draw(info);
    if (own)
        _state->popStateSet();
}

float QuvFrameRate::drawLine(osg::RenderInfo& info, Line line, float x, float y, const char* value)
{
    osgText::Text& label = *_labels[static_cast<std::size_t>(line)];
    label.setPosition(osg::Vec3(x, y, 0.0f));
    drawText(info, label);
    const float valueX = std::round(label.getBoundingBox().xMax());
    if (value)
    {
        osgText::Text& text = *_values[static_cast<std::size_t>(line)];
        text.setText(value);
        text.setPosition(osg::Vec3(valueX, y, 0.0f));
        drawText(info, text);
    }
    return valueX;
}

void QuvFrameRate::drawStatistics(osg::RenderInfo& info, int height)
{
    if (!_textsMade)
        makeTexts();
    applyDpiScale();
    QuvDpiScaler& dpi = QuvGlobalState::get().dpi;
    const bool composition = _state->getShaderCompositionEnabled();

    const int x0 = dpi.scaleX(5);
    const int right = dpi.scaleX(_timerQueries ? 300 : 210);
    const int y0 = height - dpi.scaleY(5);
    int lines = 1;
    if (_mode != 1)
        lines = _windowCount + 5 + (_gpuMemoryKnown ? 1 : 0) + (composition ? 1 : 0);
    const int bottom = y0 - dpi.scaleY(16) * lines - dpi.scaleY(10);
    _box = {x0, bottom, right, y0};
    glColor4f(0.2f, 0.2f, 0.2f, 0.9f);
    drawBox(static_cast<float>(x0), static_cast<float>(bottom), static_cast<float>(right), static_cast<float>(y0));
    glColor4f(0.1f, 0.1f, 0.1f, 1.0f);
    drawBox(static_cast<float>(x0), static_cast<float>(bottom), static_cast<float>(x0 + dpi.scaleX(5)),
            static_cast<float>(y0));

    const float x = static_cast<float>(x0 + dpi.scaleX(10));
    const float step = static_cast<float>(dpi.scaleY(16));
    float y = static_cast<float>(y0 - dpi.scaleY(16) - dpi.scaleY(5)) +
              std::round(TextUtils::getDescent(_labels[FRAME_RATE].get()));
    drawLine(info, FRAME_RATE, x, y, formatted("%4.2lf", frameRate()).c_str());
    if (_mode == 1)
        return;

    y -= step;
    drawLine(info, UPDATE, x, y, formatted("%4.2lf", updateMilliseconds()).c_str());
    const float column = static_cast<float>(dpi.scaleX(static_cast<int>(_valueColumnWidth)));
    for (const WindowAverage& window : windowAverages())
    {
        y -= step;
        const bool seen = window.count > 0;
        const float cullValue =
            drawLine(info, CULL, x, y, seen ? formatted("%4.2lf", window.cull).c_str() : nullptr);
        const float drawValue =
            drawLine(info, DRAW, cullValue + column, y, seen ? formatted("%4.2lf", window.draw).c_str() : nullptr);
        if (_timerQueries)
            drawLine(info, GPU, drawValue + column, y, seen ? formatted("%4.2lf", window.gpu).c_str() : nullptr);
    }
    y -= step;
    drawLine(info, PRIMITIVES, x, y, std::to_string(_totals.primitives).c_str());
    y -= step;
    drawLine(info, DRAWABLES, x, y, std::to_string(_totals.drawables).c_str());
    if (composition)
    {
        y -= step;
        drawLine(info, EFFECT_COMPOSE, x, y, formatted("%4.2lf", _totals.composerTime * 1000.0).c_str());
    }
    y -= step;
    drawLine(info, SYSTEM_MEMORY, x, y, memoryLine(_totals.processMemoryMB, _systemTotalMB).c_str());
    if (_gpuMemoryKnown)
    {
        y -= step;
        drawLine(info, GPU_MEMORY, x, y, memoryLine(_totals.gpuMemoryMB, _gpuTotalMB).c_str());
    }
}
