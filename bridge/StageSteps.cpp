#include "bridge/StageSteps.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace QuvPython {

namespace {

// ---- Numbers: read like "%f" and "%d" of the C locale, whatever the process's locale.

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads up to `count` numbers separated (or not) by blanks into `values`, as
// a scan of "%f %f ..." would; how many were read.
template <class Number>
int scanNumbers(const std::string& text, Number* values, int count)
{
    const char* at = text.data();
    const char* end = at + text.size();
    int read = 0;
    while (read < count)
    {
        while (at < end && isBlank(*at))
            ++at;
        // A plus sign is allowed before the number; from_chars takes only a minus.
        const bool plus = at < end && *at == '+' && at + 1 < end && *(at + 1) != '-';
        const char* start = plus ? at + 1 : at;
        Number value{};
        const std::from_chars_result result = std::from_chars(start, end, value);
        if (result.ec != std::errc() || result.ptr == start)
            break;
        values[read++] = value;
        at = result.ptr;
    }
    return read;
}

// The number the script sees: formatted with "%f" (six decimals), then read back.
double scriptFloat(double value)
{
    char buffer[512];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    double rounded = value;
    if (written.ec == std::errc())
        std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

bool equalsAsciiNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

// ---- Values.

StageValue textOfKind(StageValue::Kind kind, const std::string& text)
{
    StageValue value;
    value.kind = kind;
    value.text = text;
    return value;
}

StageValue textValue(const std::string& text) { return textOfKind(StageValue::TEXT, text); }

StageValue quvName(const char* name) { return textOfKind(StageValue::QUV_NAME, name); }

StageValue floatValue(double number)
{
    StageValue value;
    value.kind = StageValue::FLOAT;
    value.number = scriptFloat(number);
    return value;
}

StageValue intValue(long long number)
{
    StageValue value;
    value.kind = StageValue::INT;
    value.integer = number;
    return value;
}


StageValue callValue(StageCall call)
{
    StageValue value;
    value.kind = StageValue::CALL;
    value.call = std::make_shared<const StageCall>(std::move(call));
    return value;
}

// ---- The forward-only child search: each child is looked for after the one
// found last; one not found leaves the position where it was.

class ChildSearch
{
public:
    explicit ChildSearch(quv::MarkupElement parent) : _parent(parent) {}

    quv::MarkupElement find(const char* name)
    {
        quv::MarkupElement found = _last ? _last.nextSibling(name) : _parent.firstChild(name);
        if (found)
            _last = found;
        return found;
    }

    void restart() { _last = quv::MarkupElement(); }

private:
    quv::MarkupElement _parent;
    quv::MarkupElement _last;
};

// ---- The steps of one reading.

class StageReader
{
public:
    explicit StageReader(std::vector<StageStep>& steps) : _steps(steps) {}

    void readStage(quv::MarkupElement stage)
    {
        float version = 2.5f;
        if (stage.hasAttribute("version") && scanNumbers(stage.attribute("version"), &version, 1) != 1)
            version = 2.5f;
        _convertSizes = version < 3.0f;

        ChildSearch search(stage);
        while (quv::MarkupElement element = search.find("ELEMENT"))
            readElement(element);
        if (quv::MarkupElement gui = search.find("GUISTAGE"))
        {
            ChildSearch widgets(gui);
            while (quv::MarkupElement widget = widgets.find("ELEMENT"))
                readWidget(widget);
        }
        if (quv::MarkupElement world = search.find("WORLD"))
            readWorld(world);
    }

private:
    // A step calling object.member(arguments), its result kept in `variable` when set.
    StageCall& call(const std::string& object, const std::string& member, std::vector<StageValue> arguments = {},
        const std::string& variable = std::string())
    {
        StageStep step;
        step.call.object = object;
        step.call.member = member;
        step.call.arguments = std::move(arguments);
        step.variable = variable;
        _steps.push_back(std::move(step));
        return _steps.back().call;
    }

    void bindName(quv::MarkupElement name, const std::string& variable)
    {
        if (!name || name.text().empty())
            return;
        StageStep step;
        step.bind = true;
        step.name = name.text();
        step.variable = variable;
        _steps.push_back(std::move(step));
    }

    // A call with `count` floats of the child, when it has them all.
    void floatsCall(quv::MarkupElement child, int count, const std::string& object, const std::string& member)
    {
        float numbers[4] = {};
        if (!child || scanNumbers(child.text(), numbers, count) != count)
            return;
        std::vector<StageValue> arguments;
        for (int i = 0; i < count; ++i)
            arguments.push_back(floatValue(numbers[i]));
        call(object, member, std::move(arguments));
    }

    // A call with the child's integer, when it has one.
    void intCall(quv::MarkupElement child, const std::string& object, const std::string& member)
    {
        int number = 0;
        if (child && scanNumbers(child.text(), &number, 1) == 1)
            call(object, member, {intValue(number)});
    }

    // A call with the child's text, when there is the child.
    void textCall(quv::MarkupElement child, const std::string& object, const std::string& member)
    {
        if (child)
            call(object, member, {textValue(child.text())});
    }

    void readElement(quv::MarkupElement element)
    {
        static const std::string child = "_child_";
        ChildSearch search(element);
        quv::MarkupElement typeElement = search.find("TYPE");
        const std::string type = typeElement ? typeElement.text() : "FILE";
        const bool text = equalsAsciiNoCase(type, "TEXT");
        const bool texQuad = equalsAsciiNoCase(type, "TEXQUAD");
        const bool file = equalsAsciiNoCase(type, "FILE");
        if (file || equalsAsciiNoCase(type, "AVATAR"))
        {
            quv::MarkupElement fileName = search.find("FILENAME");
            search.restart();
            if (fileName)
                call("quv", file ? "addChild" : "add", {textValue(fileName.text())}, child);
        }
        else if (texQuad)
            call("quv", "addTexQuad", {}, child);
        else if (text)
            call("quv", "addText", {textValue("text")}, child);

        bindName(search.find("NAME"), child);
        floatsCall(search.find("POSITION"), 3, child, "setPosition");
        floatsCall(search.find("ROTATION"), 4, child, "setAxisAngle");
        floatsCall(search.find("SCALE"), 3, child, "setScale");
        floatsCall(search.find("CENTER"), 3, child, "center");
        intCall(search.find("BILLBOARD"), child, "billboard");
        if (text)
            readTextLines(search, child);
        else if (texQuad)
        {
            if (quv::MarkupElement texture = search.find("TEXTURE"))
            {
                StageCall add{"quv", "add", {textValue(texture.text()), quvName("TEX_2D"), intValue(1)}, {}};
                call(child, "texture", {callValue(std::move(add))});
            }
        }
    }

    // TEXT_VALUE, TEXT_COLOR, FONT and ALIGNMENT of a text.
    void readTextLines(ChildSearch& search, const std::string& variable)
    {
        if (quv::MarkupElement message = search.find("TEXT_VALUE"))
            call(variable, "message", {textValue(UnescapeStageText(message.text()))});
        floatsCall(search.find("TEXT_COLOR"), 3, variable, "color");
        textCall(search.find("FONT"), variable, "font");
        intCall(search.find("ALIGNMENT"), variable, "alignment");
    }

    void readWidget(quv::MarkupElement widget)
    {
        ChildSearch search(widget);
        quv::MarkupElement typeElement = search.find("TYPE");
        const std::string type = typeElement ? typeElement.text() : "FILE";
        quv::MarkupElement name = search.find("NAME");
        // A position or scale short of numbers keeps the defaults of those it lacks.
        float position[2] = {0.0f, 0.0f};
        float scale[2] = {1.0f, 1.0f};
        if (quv::MarkupElement child = search.find("POSITION"))
            scanNumbers(child.text(), position, 2);
        if (quv::MarkupElement child = search.find("SCALE"))
            scanNumbers(child.text(), scale, 2);

        if (equalsAsciiNoCase(type, "TEXT"))
        {
            const std::string text = "_text_";
            call("quv", "addText", {textValue("text")}, text).keywords.emplace_back("parent", quvName("SCREEN"));
            call(text, "setPosition", {floatValue(position[0]), floatValue(position[1]), intValue(0)});
            call(text, "setScale", {floatValue(scale[0]), floatValue(scale[1]), intValue(1)});
            bindName(name, text);
            readTextLines(search, text);
        }
        else if (equalsAsciiNoCase(type, "SLIDER"))
            readSlider(search, name, position, scale);
        else if (equalsAsciiNoCase(type, "BUTTON"))
        {
            call("quv", "addButton", {}, "_button_");
            readButtonLines(search, name, position, scale);
        }
        else if (equalsAsciiNoCase(type, "CHECKBOX"))
        {
            call("quv", "addCheckbox", {}, "_button_");
            readButtonLines(search, name, position, scale);
        }
        else if (equalsAsciiNoCase(type, "RADIO"))
        {
            int group = 1;
            if (quv::MarkupElement child = search.find("GROUP"))
                scanNumbers(child.text(), &group, 1);
            search.restart();
            call("quv", "addRadioButton", {intValue(group)}, "_button_");
            readButtonLines(search, name, position, scale);
        }
    }

    void readSlider(ChildSearch& search, quv::MarkupElement name, const float* position, const float* scale)
    {
        const std::string slider = "_slider_";
        call("quv", "addSlider", {}, slider);
        call(slider, "setPosition", {floatValue(position[0]), floatValue(position[1])});
        const double sx = _convertSizes ? scale[0] / 300.0f : scale[0];
        const double sy = _convertSizes ? scale[1] / 10.0f : scale[1];
        call(slider, "setScale", {floatValue(sx), floatValue(sy)});
        bindName(name, slider);
        floatsCall(search.find("MARGIN"), 1, slider, "margin");
        int direction = 0;
        quv::MarkupElement directionElement = search.find("DIRECTION");
        if (directionElement && scanNumbers(directionElement.text(), &direction, 1) == 1 && direction != 0)
            call(slider, "vertical");
        float tick[2] = {};
        quv::MarkupElement tickSize = search.find("TICK_SIZE");
        if (tickSize && scanNumbers(tickSize.text(), tick, 2) == 2)
        {
            const double a = _convertSizes ? tick[0] / 0.05 : tick[0];
            const double b = _convertSizes ? tick[1] * 0.25 : tick[1];
            call(slider, "ticksize", {floatValue(a), floatValue(b)});
        }
        textCall(search.find("BAR_TEXTURE"), slider, "barpicture");
        textCall(search.find("TICK_TEXTURE"), slider, "tickpicture");
    }

    void readButtonLines(ChildSearch& search, quv::MarkupElement name, const float* position, const float* scale)
    {
        const std::string button = "_button_";
        const double sx = _convertSizes ? scale[0] / 40.0f : scale[0];
        const double sy = _convertSizes ? scale[1] / 40.0f : scale[1];
        call(button, "setPosition", {floatValue(position[0]), floatValue(position[1])});
        call(button, "setScale", {floatValue(sx), floatValue(sy)});
        bindName(name, button);
        intCall(search.find("STATE"), button, "set");
        textCall(search.find("UP_TEXTURE"), button, "uppicture");
        textCall(search.find("DOWN_TEXTURE"), button, "downpicture");
    }

    void readWorld(quv::MarkupElement world)
    {
        const std::string quv = "quv";
        ChildSearch search(world);
        floatsCall(search.find("CLEARCOLOR"), 3, quv, "clearcolor");
        intCall(search.find("COLLISION"), quv, "collision");
        floatsCall(search.find("EYEHEIGHT"), 1, quv, "eyeheight");
        floatsCall(search.find("CLIP"), 2, quv, "clip");
        int stereo = 0;
        quv::MarkupElement stereoElement = search.find("STEREO");
        if (stereoElement && scanNumbers(stereoElement.text(), &stereo, 1) == 1)
        {
            static const char* const modes[] = {nullptr, "STEREO_HORZ", "STEREO_VERT", "ANAGLYPHIC"};
            if (stereo == 0)
                call(quv, "stereo", {intValue(0)});
            else if (stereo >= 1 && stereo <= 3)
                call(quv, "stereo", {quvName(modes[stereo])});
        }
        floatsCall(search.find("VIEWDIST"), 1, quv, "screenDistance");
        floatsCall(search.find("IPD"), 1, quv, "ipd");
        floatsCall(search.find("FOV"), 2, quv, "fov");
        intCall(search.find("NAVIGATION"), quv, "mouse");
        floatsCall(search.find("SENSITIVITY"), 2, quv, "mouse.setScale");
        intCall(search.find("CURSOR"), quv, "mouse.setVisible");

        quv::MarkupElement fogMode = search.find("FOG_MODE");
        int selection = 0;
        if (!fogMode || scanNumbers(fogMode.attribute("sel"), &selection, 1) != 1)
            return;
        ChildSearch fog(fogMode);
        if (selection == 1)
            floatsCall(fog.find("FOG_RANGE"), 2, quv, "fog");
        else if (selection == 2)
            floatsCall(fog.find("FOG_DENSITY"), 1, quv, "fog");
        else
            return;
        floatsCall(search.find("FOG_COLOR"), 3, quv, "fogcolor");
    }

    std::vector<StageStep>& _steps;
    bool _convertSizes = true;
};

// ---- Descriptions.

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (unsigned char c : text)
    {
        if (c == '\\' || c == '\'')
            out += '\\', out += static_cast<char>(c);
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c == 0x7f)
        {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
        else
            out += static_cast<char>(c);
    }
    return out + "'";
}

std::string describeCall(const StageCall& call);

std::string describeValue(const StageValue& value)
{
    switch (value.kind)
    {
    case StageValue::TEXT: return quoted(value.text);
    case StageValue::FLOAT:
    {
        char buffer[512];
        const std::to_chars_result written =
            std::to_chars(buffer, buffer + sizeof buffer, value.number, std::chars_format::fixed, 6);
        return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("?");
    }
    case StageValue::INT: return std::to_string(value.integer);
    case StageValue::QUV_NAME: return "quv." + value.text;
    case StageValue::CALL: return value.call ? describeCall(*value.call) : std::string("None");
    }
    return std::string();
}

std::string describeCall(const StageCall& call)
{
    std::string out = call.object + "." + call.member + "(";
    const char* separator = "";
    for (const StageValue& argument : call.arguments)
    {
        out += separator + describeValue(argument);
        separator = ",";
    }
    for (const auto& keyword : call.keywords)
    {
        out += separator + keyword.first + "=" + describeValue(keyword.second);
        separator = ",";
    }
    return out + ")";
}

int octalDigit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte of a simple escape letter; 0 for none.
char simpleEscape(char c)
{
    switch (c)
    {
    case '\\': return '\\';
    case '\'': return '\'';
    case '"': return '"';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return 0;
    }
}

} // namespace

std::vector<StageStep> ReadStageSteps(const quv::Markup& document)
{
    std::vector<StageStep> steps;
    if (quv::MarkupElement stage = document.root("STAGE"))
        StageReader(steps).readStage(stage);
    return steps;
}

std::string DescribeStageStep(const StageStep& step)
{
    if (step.bind)
        return step.name + " = " + step.variable;
    const std::string call = describeCall(step.call);
    return step.variable.empty() ? call : step.variable + " = " + call;
}

std::string UnescapeStageText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        if (const char simple = simpleEscape(next))
        {
            out += simple;
            ++i;
            continue;
        }
        if (octalDigit(next) >= 0)
        {
            int value = 0;
            std::size_t end = i + 1;
            for (; end < text.size() && end < i + 4 && octalDigit(text[end]) >= 0; ++end)
                value = value * 8 + octalDigit(text[end]);
            if (value < 0x80)
            {
                out += static_cast<char>(value);
                i = end - 1;
                continue;
            }
        }
        else if (next == 'x' && i + 3 < text.size() && hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0)
        {
            const int value = hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]);
            if (value < 0x80)
            {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += '\\';
    }
    return out;
}

} // namespace QuvPython
