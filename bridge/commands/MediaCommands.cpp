// Media file and video texture commands: players of sounds and videos and
// the video textures their frames are drawn into. The media id comes in
// param1, except in the query 59 (selector in param1, media id in param2).

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "core/Quv.h"

#include <utility>

namespace QuvPython {

namespace {

PyObject* Cmd_AddVideoTex(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddVideoTex(r.message, r.param1, r.param2));
}

PyObject* Cmd_AddAudio(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddAudio(r.message, r.param1)); }

// The rows that hand the media id alone to one member.
template <void (Quv::*Member)(int)>
PyObject* Cmd_MediaOnly(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1);
    return none();
}

// The rows that hand (media id, x) to one member.
template <typename Value, void (Quv::*Member)(int, Value)>
PyObject* Cmd_MediaValue(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.x);
    return none();
}

// param2 other than 0 seeks to frame int(x), else to time x.
PyObject* Cmd_Media_SetTime(const QuvCommandRecord& r)
{
    if (r.param2 != 0)
        quv().Media_SetFrame(r.param1, toInt(r.x));
    else
        quv().Media_SetTime(r.param1, r.x);
    return none();
}

PyObject* Cmd_Media_SetLoop(const QuvCommandRecord& r)
{
    quv().Media_SetLoop(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Media_Get(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param2;
    switch (r.param1)
    {
    case 0: return PyFloat_FromDouble(q.Media_GetTime(id));
    case 28: return StringObject(q.Media_GetFilename(id));
    case 33: return PyFloat_FromDouble(q.Media_GetDuration(id));
    case 54: return PyLong_FromLong(q.Media_GetFrame(id));
    case 55: return PyLong_FromLong(q.Media_GetFrameCount(id));
    case 78: return PyLong_FromLong(q.Media_GetState(id));
    default: return PyLong_FromLong(0);
    }
}

PyObject* Cmd_Media_Remove(const QuvCommandRecord& r)
{
    quv().Media_Remove(r.param1);
    return none();
}

PyObject* Cmd_Video_Update(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 1: quv().Video_SetLiveUpdate(r.param1, toInt(r.x)); break;
    case 2: quv().Video_UpdateImage(r.param1); break;
    default: break;
    }
    return none();
}

} // namespace

void RegisterMediaCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {21, &Cmd_AddVideoTex},
        {23, &Cmd_AddAudio},
        {51, &Cmd_MediaOnly<&Quv::Media_Play>},
        {52, &Cmd_MediaOnly<&Quv::Media_Stop>},
        {53, &Cmd_MediaOnly<&Quv::Media_Pause>},
        {54, &Cmd_MediaValue<double, &Quv::Media_SetVolume>},
        {55, &Cmd_Media_SetTime},
        {56, &Cmd_MediaValue<double, &Quv::Media_SetRate>},
        {57, &Cmd_Media_SetLoop},
        {58, &Cmd_MediaValue<double, &Quv::Media_SetStopTime>},
        {59, &Cmd_Media_Get},
        {346, &Cmd_Media_Remove},
        {362, &Cmd_MediaValue<float, &Quv::Media_SetBalance>},
        {380, &Cmd_Video_Update},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
