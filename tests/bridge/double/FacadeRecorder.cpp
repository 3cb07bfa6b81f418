// The recorder's log and scripts, and module _quvrec that reads and sets
// them from a script: take() gives the lines since the last take as a list of
// str, ret(name, value) scripts a member's answer (a tuple gives the result
// and then the out-arguments; None drops the script), clear() empties the log.

#include "tests/bridge/double/FacadeRecorder.h"

#include "bridge/PythonApi.h"
#include "bridge/ScriptObjects.h"
#include "core/Data.h"
#include "core/Linkable.h"
#include "media/QuvAudioFilterParams.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvNode.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

namespace quvrec {

namespace {

struct Recorder
{
    std::mutex lock;
    std::vector<std::string> lines;
    std::map<std::string, std::vector<Item>> scripts;
};

Recorder& recorder()
{
    static Recorder* instance = new Recorder; // calls may come while the process ends
    return *instance;
}

std::string intText(long long value) { return std::to_string(value); }

template <typename T>
std::string listOf(const T* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + number(values[i]);
    return text + "]";
}

std::string intList(const int* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + intText(values[i]);
    return text + "]";
}

std::string dataValue(const quv::any& value)
{
    if (const int* v = value.holderValue<int>())
        return intText(*v);
    if (const unsigned* v = value.holderValue<unsigned>())
        return intText(*v);
    if (const bool* v = value.holderValue<bool>())
        return *v ? "True" : "False";
    if (const float* v = value.holderValue<float>())
        return number(*v);
    if (const double* v = value.holderValue<double>())
        return number(*v);
    if (const char* const* v = value.holderValue<const char*>())
        return *v ? bytesLiteral(*v) : "None";
    if (const std::string* v = value.holderValue<std::string>())
        return bytesLiteral(*v);
    return "'?'";
}

} // namespace

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string bytesLiteral(const std::string& bytes)
{
    const bool doubleQuotes = bytes.find('\'') != std::string::npos && bytes.find('"') == std::string::npos;
    const char quote = doubleQuotes ? '"' : '\'';
    std::string text = "b";
    text += quote;
    for (unsigned char c : bytes)
    {
        if (c == quote || c == '\\')
            text += '\\', text += static_cast<char>(c);
        else if (c == '\t')
            text += "\\t";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c < 0x20 || c >= 0x7f)
        {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            text += escape;
        }
        else
            text += static_cast<char>(c);
    }
    return text + quote;
}

// ---- Line -----------------------------------------------------------------

Line::Line(const char* member) : _member(member), _line(std::string(member) + "(") {}

void Line::next(const std::string& text)
{
    if (_line.back() != '(')
        _line += ", ";
    _line += text;
}

void Line::arg(int value) { next(intText(value)); }
void Line::arg(unsigned value) { next(intText(value)); }
void Line::arg(unsigned long value) { next(std::to_string(value)); }
void Line::arg(float value) { next(number(value)); }
void Line::arg(double value) { next(number(value)); }
void Line::arg(bool value) { next(value ? "True" : "False"); }
void Line::arg(const char* text) { next(text ? bytesLiteral(text) : "None"); }
void Line::arg(const std::string& text) { next(bytesLiteral(text)); }

void Line::arg(const quv::Data& data)
{
    std::string text = "{";
    for (const auto& entry : data.values)
        text += (text.size() > 1 ? ", " : "") + bytesLiteral(entry.first) + ": " + dataValue(entry.second);
    next(text + "}");
}

void Line::arg(const quv::Linkable* linkable)
{
    next(linkable ? "(" + intText(linkable->GetID()) + ", " + intText(linkable->getLinkableType()) + ")" : "None");
}

void Line::arg(const QuvStencilFunc* s)
{
    if (!s)
        return next("None");
    const int fields[] = {s->function,  s->reference, s->functionMask, s->stencilFailOperation, s->depthFailOperation,
                          s->depthPassOperation, s->writeMask};
    next(intList(fields, 7));
}

void Line::arg(const QuvTextureCombiner* c)
{
    if (!c)
        return next("None");
    next("[" + intText(c->combineRGB) + ", " + intText(c->combineAlpha) + ", " + intList(c->sourceRGB, 3) + ", " +
         intList(c->sourceAlpha, 3) + ", " + intList(c->operandRGB, 3) + ", " + intList(c->operandAlpha, 3) + ", " +
         number(c->scaleRGB) + ", " + number(c->scaleAlpha) + ", " + listOf(c->constantColor, 4) + "]");
}

void Line::arg(const QuvTextureGen* g)
{
    next(g ? "[" + intText(g->mode) + ", " + listOf(g->matrix, 16) + "]" : "None");
}

void Line::arg(const void* array) { next(array ? "'<array>'" : "None"); }

void Line::array(const float* values, int count) { next(values ? listOf(values, count) : "None"); }
void Line::array(const int* values, int count) { next(values ? intList(values, count) : "None"); }

void Line::array(const bool* values, int count)
{
    if (!values)
        return next("None");
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? ", " : "") + (values[i] ? "True" : "False");
    next(text + "]");
}

void Line::arg(const QUV_AUDIO_FILTER_PARAMS& f)
{
    next("[" + intText(f.type) + ", " + number(f.frequency) + ", " + number(f.q) + "]");
}

Script Line::finish()
{
    Recorder& r = recorder();
    std::lock_guard<std::mutex> hold(r.lock);
    r.lines.push_back(_line + ")");
    auto it = r.scripts.find(_member);
    if (it == r.scripts.end())
        return Script({});
    return Script(it->second);
}

// ---- Script ---------------------------------------------------------------

const Item* Script::at(int n) const
{
    return n < static_cast<int>(_items.size()) ? &_items[n] : nullptr;
}

const char* Script::convert(const Item& item, const char*)
{
    // Read by the caller before its thread's next doubled call.
    static thread_local std::string text;
    text = item.text;
    return text.c_str();
}

const float* Script::convert(const Item& item, const float*)
{
    static thread_local std::vector<float> values;
    values.assign(item.numbers.begin(), item.numbers.end());
    return values.data();
}

float* Script::convert(const Item& item, float*)
{
    static thread_local std::vector<float> values;
    values.assign(item.numbers.begin(), item.numbers.end());
    return values.data();
}

void Script::fill(int n, float* out) const
{
    if (const Item* item = at(n))
        for (std::size_t i = 0; i < item->numbers.size(); ++i)
            out[i] = static_cast<float>(item->numbers[i]);
}

void Script::fill(int n, int* out) const
{
    if (const Item* item = at(n))
        for (std::size_t i = 0; i < item->numbers.size(); ++i)
            out[i] = static_cast<int>(item->numbers[i]);
}

void Script::fill(int n, bool* out) const
{
    if (const Item* item = at(n))
        for (std::size_t i = 0; i < item->numbers.size(); ++i)
            out[i] = item->numbers[i] != 0.0;
}

void Script::fill(int n, QUV_AUDIO_FILTER_PARAMS& out) const
{
    const Item* item = at(n);
    if (!item || item->numbers.size() < 3)
        return;
    out.type = static_cast<int>(item->numbers[0]);
    out.frequency = static_cast<float>(item->numbers[1]);
    out.q = static_cast<float>(item->numbers[2]);
}

void Script::fill(int n, int& out) const
{
    if (const Item* item = at(n); item && item->kind == Item::Number)
        out = static_cast<int>(item->number);
}

void Script::fill(int n, unsigned& out) const
{
    if (const Item* item = at(n); item && item->kind == Item::Number)
        out = static_cast<unsigned>(item->number);
}

void Script::fill(int n, unsigned long& out) const
{
    if (const Item* item = at(n); item && item->kind == Item::Number)
        out = static_cast<unsigned long>(item->number);
}

void Script::fill(int n, float& out) const
{
    if (const Item* item = at(n); item && item->kind == Item::Number)
        out = static_cast<float>(item->number);
}

void Script::fill(int n, bool& out) const
{
    if (const Item* item = at(n); item && item->kind == Item::Number)
        out = item->number != 0.0;
}

void Script::fill(int n, std::list<int>& out) const
{
    if (const Item* item = at(n))
        for (double value : item->numbers)
            out.push_back(static_cast<int>(value));
}

void Script::fill(int n, std::list<std::string>& out) const
{
    if (const Item* item = at(n))
        out.insert(out.end(), item->texts.begin(), item->texts.end());
}

void Script::fill(int n, std::list<QuvIntersectInfo>& out) const
{
    if (const Item* item = at(n))
        for (double id : item->numbers)
        {
            out.emplace_back();
            out.back().valid = true;
            out.back().nodeId = static_cast<int>(id);
        }
}

void Script::fill(int n, QuvIntersectInfo& out) const
{
    if (const Item* item = at(n); item && item->kind == Item::Number && n > 0)
    {
        out.valid = true;
        out.nodeId = static_cast<int>(item->number);
    }
}

// ---- Module _quvrec -------------------------------------------------------

namespace {

bool toItem(PyObject* value, Item& item)
{
    if (value == Py_None)
        return true;
    if (PyUnicode_Check(value) || PyBytes_Check(value))
    {
        item.kind = Item::Text;
        if (PyBytes_Check(value))
            item.text.assign(PyBytes_AS_STRING(value), PyBytes_GET_SIZE(value));
        else if (const char* text = PyUnicode_AsUTF8(value))
            item.text = text;
        else
            return false;
        return true;
    }
    if (PyList_Check(value))
    {
        item.kind = Item::List;
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(value); ++i)
        {
            PyObject* element = PyList_GET_ITEM(value, i);
            if (PyUnicode_Check(element))
                item.texts.emplace_back(PyUnicode_AsUTF8(element));
            else
            {
                const double number = PyFloat_AsDouble(element);
                if (number == -1.0 && PyErr_Occurred())
                    return false;
                item.numbers.push_back(number);
            }
        }
        return true;
    }
    item.kind = Item::Number;
    item.number = PyFloat_AsDouble(value);
    return !(item.number == -1.0 && PyErr_Occurred());
}

PyObject* take(PyObject*, PyObject*)
{
    std::vector<std::string> lines;
    {
        Recorder& r = recorder();
        std::lock_guard<std::mutex> hold(r.lock);
        lines.swap(r.lines);
    }
    return QuvPython::StringList(std::list<std::string>(lines.begin(), lines.end()));
}

PyObject* ret(PyObject*, PyObject* args)
{
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "sO", &name, &value))
        return nullptr;
    std::vector<Item> items;
    const bool tuple = PyTuple_Check(value);
    const Py_ssize_t count = tuple ? PyTuple_GET_SIZE(value) : 1;
    for (Py_ssize_t i = 0; i < count; ++i)
    {
        items.emplace_back();
        if (!toItem(tuple ? PyTuple_GET_ITEM(value, i) : value, items.back()))
            return nullptr;
    }
    Recorder& r = recorder();
    std::lock_guard<std::mutex> hold(r.lock);
    if (value == Py_None)
        r.scripts.erase(name);
    else
        r.scripts[name] = std::move(items);
    Py_RETURN_NONE;
}

PyObject* clear(PyObject*, PyObject*)
{
    Recorder& r = recorder();
    std::lock_guard<std::mutex> hold(r.lock);
    r.lines.clear();
    Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    {"take", &take, METH_NOARGS, "The lines logged since the last take."},
    {"ret", &ret, METH_VARARGS, "Scripts the answer of a member."},
    {"clear", &clear, METH_NOARGS, "Empties the log."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef moduleDefinition = {PyModuleDef_HEAD_INIT, "_quvrec", nullptr, -1, methods,
                                 nullptr, nullptr, nullptr, nullptr};

PyObject* initModule() { return PyModule_Create(&moduleDefinition); }

// Before the bridge starts the interpreter, as the bridge adds _quvcore.
const bool registered = PyImport_AppendInittab("_quvrec", &initModule) == 0;

} // namespace

} // namespace quvrec
