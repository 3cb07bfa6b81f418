// Command 79: the transform of a view in one of three coordinate modes
// (param2 the view id), and engine-wide facts: init mode and message, frame
// number and time, the clock, theme colours, object lists, resource paths,
// options, radio groups and the cluster mask. param1 selects; unlisted
// values answer None.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "bridge/events/ScriptEventArguments.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "gui/QuvTheme.h"

#include <cmath>
#include <list>
#include <optional>
#include <string>

namespace QuvPython {

namespace {

// The signed angle in degrees between (a, b) and the b axis, in single
// precision; 0 for a zero vector, whose angle has no direction.
float signedAngle(float a, float b)
{
    const float length = std::sqrt(a * a + b * b);
    if (length == 0.0f)
        return 0.0f;
    const float degrees = std::acos(b / length) * 180.0f / 3.1415927f;
    return a < 0.0f ? -degrees : degrees;
}

// The look direction (the first three floats of the look vector) of the view.
const float* lookDirection(int view, unsigned mode)
{
    float* out = FreshResultBuffer();
    quv().View_GetLookVector(view, out, mode);
    return out;
}

float heading(int view, unsigned mode)
{
    const float* d = lookDirection(view, mode);
    return signedAngle(d[0], d[2]);
}

float pitch(int view, unsigned mode)
{
    const float* d = lookDirection(view, mode);
    return -signedAngle(d[1], std::sqrt(d[2] * d[2] + d[0] * d[0]));
}

// The view rows: selectors of mode 2, 8 and 16 for each question.
PyObject* viewQuery(int selector, int view, bool& handled)
{
    struct Row
    {
        int selectors[3];
        int question;
    };
    enum Question { Euler, Quat, LookVector, AxisAngle, Heading, Pitch, Matrix };
    static const Row rows[] = {
        {{-17, -10, -3}, Euler},     {{-18, -11, -4}, Quat},    {{-19, -12, -5}, LookVector},
        {{-20, -13, -6}, AxisAngle}, {{-21, -14, -7}, Heading}, {{-22, -15, -8}, Pitch},
        {{-23, -16, -9}, Matrix},
    };
    static const unsigned modes[3] = {2, 8, 16};
    Quv& engine = quv();
    handled = true;
    switch (selector)
    {
    case 2: selector = -17; break;
    case 8: selector = -10; break;
    case 4: return ResultBufferList(3, [&](float* out) { engine.View_GetTranslation(view, out); });
    case 16:
    {
        float* out = FreshResultBuffer();
        engine.View_GetRotationEuler(view, out, 16);
        return PyFloat_FromDouble(out[0]);
    }
    default: break;
    }
    for (const Row& row : rows)
        for (int i = 0; i < 3; ++i)
        {
            if (row.selectors[i] != selector)
                continue;
            const unsigned mode = modes[i];
            switch (row.question)
            {
            case Euler: return ResultBufferList(3, [&](float* out) { engine.View_GetRotationEuler(view, out, mode); });
            case Quat: return ResultBufferList(4, [&](float* out) { engine.View_GetRotationQuat(view, out, mode); });
            case LookVector: return ResultBufferList(6, [&](float* out) { engine.View_GetLookVector(view, out, mode); });
            case AxisAngle:
                return ResultBufferList(4, [&](float* out) { engine.View_GetRotationAxisAngle(view, out, mode); });
            case Heading: return PyFloat_FromDouble(heading(view, mode));
            case Pitch: return PyFloat_FromDouble(pitch(view, mode));
            default: return ResultBufferList(16, [&](float* out) { engine.View_GetMatrix(view, out, mode); });
            }
        }
    handled = false;
    return nullptr;
}

// The 17 colour slots of the engine's theme, each a list of 4 floats.
PyObject* themeColours()
{
    PyRef colours(PyTuple_New(QuvTheme::ColorCount));
    if (!colours)
        return nullptr;
    for (int slot = 0; slot < QuvTheme::ColorCount; ++slot)
    {
        float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        quv().Theme_GetColor(slot, rgba);
        PyObject* list = FloatList(rgba, 4);
        if (!list)
            return nullptr;
        PyTuple_SET_ITEM(colours.get(), slot, list);
    }
    return colours.release();
}

// The option's text; None when the option has no value (which an empty text
// cannot tell), so the store is asked directly.
PyObject* optionValue(const char* key)
{
    const QuvOptions* options = QuvEngineState::get().options.get();
    const std::optional<std::string> value = options && key ? options->find(key) : std::nullopt;
    return value ? StringObject(value->c_str()) : none();
}

PyObject* engineQuery(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    switch (r.param1)
    {
    case 32:
    case 64:
    case 128:
    case 256:
    case 512:
    case 524288: return PyLong_FromUnsignedLong(engine.GetInitMode() & static_cast<unsigned>(r.param1));
    case 1024: return StringObject(engine.GetInitMessage().c_str());
    case -26: return PyLong_FromUnsignedLongLong(GetClusterMask());
    case -28: return PyLong_FromLong(engine.Frame_GetNumber());
    case -29: return PyFloat_FromDouble(engine.Frame_GetTimeStamp());
    case -31: return PyFloat_FromDouble(engine.GetTick());
    case -32: return themeColours();
    case -33: return BoolObject(engine.Mouse_GetOverride() != 0);
    case -34: return StringObject(engine.Network_GetComputerName());
    case -35: return StringObject(engine.Network_GetComputerIPAddress());
    case -36: return BoolObject(engine.Done());
    case -37: return IdsOf([&](std::list<int>& ids) { engine.Object_GetNodes(ids); });
    case -38: return IdsOf([&](std::list<int>& ids) { engine.Object_GetScenes(ids); });
    case -39: return IdsOf([&](std::list<int>& ids) { engine.Object_GetViews(ids); });
    case -40: return IdsOf([&](std::list<int>& ids) { engine.Object_GetWindows(ids, r.param2 != 0); });
    case -41: return StringObject(engine.Resource_GetQuvanePath().c_str());
    case -42:
    {
        const std::string path = engine.Resource_GetPath(r.message);
        return StringObject(path.c_str());
    }
    case -43: return PyFloat_FromDouble(LastInputTime());
    case -44: return optionValue(r.message);
    case -45: return StringObject(engine.Resource_GetOptionString().c_str());
    case -46: return PyFloat_FromDouble(engine.Frame_GetElapsed());
    case -47: return PyLong_FromLong(engine.Light_GetActiveGroup());
    case -48: return TextsOf([&](std::list<std::string>& names) { engine.Radio_GetGroups(names); });
    case -49: return PyLong_FromLong(engine.Radio_GetSelected(r.message));
    case -50: return IdsOf([&](std::list<int>& ids) { engine.Radio_GetButtons(r.message, ids); });
    case -51: return TextsOf([&](std::list<std::string>& paths) { engine.Resource_GetPathList(paths); });
    default: return none();
    }
}

PyObject* Cmd_View_Get(const QuvCommandRecord& r)
{
    bool handled = false;
    PyObject* result = viewQuery(r.param1, r.param2, handled);
    return handled ? result : engineQuery(r);
}

} // namespace

void RegisterViewQueryCommand() { SetCommandHandler(79, &Cmd_View_Get); }

} // namespace QuvPython
