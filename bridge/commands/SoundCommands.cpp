// Sound commands: sounds on nodes and from files, sound mixers and the
// 3D-sound engine. A mixer or 3D-sound id comes in param1, except in the
// selector commands 318, 396 and 397 (selector in param1, id in param2).

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ExtensionData.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Data.h"
#include "core/Linkable.h"
#include "core/Quv.h"
#include "media/QuvAudioFilterParams.h"

#include <osg/ref_ptr>

#include <utility>

namespace QuvPython {

namespace {

// q 1 stores the sub-node's name; q 0 plays the file on the node with it.
PyObject* Cmd_Node_PlaySound(const QuvCommandRecord& r)
{
    if (!StoreSideRegisters(r) && toInt(r.q) == 0)
        return PyLong_FromLong(quv().Node_PlaySound(r.param1, PlaySoundText().c_str(), r.message, r.param2));
    return none();
}

PyObject* Cmd_Media_PlaySound(const QuvCommandRecord& r)
{
    quv().Media_PlaySound(r.message, r.param1);
    return none();
}

PyObject* Cmd_Sound3D_Perform(const QuvCommandRecord& r)
{
    quv().Sound3D_Perform(r.param1, r.param2, r.x, r.y, r.z);
    return none();
}

// The record's fields as a data record; a script object a callee leaves in
// it is not read, and the record is released on return.
PyObject* Cmd_Sound3D_Command(const QuvCommandRecord& r)
{
    quv::Data data;
    FillExtensionData(data, r);
    quv().Sound3D_Command(r.param1, data);
    Py_XDECREF(ReturnValueOf(data));
    return none();
}

PyObject* Cmd_Sound3D_Set(const QuvCommandRecord& r)
{
    Quv& q = quv();
    switch (r.param1)
    {
    case 0: q.Engine_LoadSound3D(r.message); break;
    case 1:
    {
        quv::Data data;
        FillExtensionData(data, r);
        q.Sound3D_CommandEngine(data);
        Py_XDECREF(ReturnValueOf(data));
        break;
    }
    case 2:
    {
        const osg::ref_ptr<quv::Linkable> listener(q.Linkable_Get(toInt(r.x), toInt(r.y)));
        q.Sound3D_SetListener(listener.get(), r.param2);
        break;
    }
    case 3: q.Sound3D_SetListener(nullptr, 0); break;
    case 4: q.Sound3D_SetDebug(r.param2); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Sound3D_Get(const QuvCommandRecord& r)
{
    Quv& q = quv();
    switch (r.param2)
    {
    case 1: return PyFloat_FromDouble(q.Sound3D_GetTime(r.param1));
    case 2: return PyFloat_FromDouble(q.Sound3D_GetDuration(r.param1));
    case 3: return PyLong_FromLong(q.Sound3D_GetState(r.param1));
    case 4: return StringObject(q.Sound3D_GetFilename(r.param1));
    default: return none();
    }
}

PyObject* Cmd_Sound3D_Remove(const QuvCommandRecord& r)
{
    quv().Sound3D_Remove(r.param1);
    return none();
}

PyObject* Cmd_SoundMixer_Set(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param2;
    switch (r.param1)
    {
    case 1: return PyLong_FromLong(q.AddSoundMixer(id, toInt(r.x)));
    case 2: q.SoundMixer_Remove(id); break;
    case 3: q.SoundMixer_PlaySound(id, r.message, toInt(r.x)); break;
    case 4: q.SoundMixer_Stop(id); break;
    case 5: q.SoundMixer_SetPaused(id, toInt(r.x)); break;
    case 6: q.SoundMixer_SetVolume(id, r.x); break;
    case 7: q.SoundMixer_SetPitch(id, r.x); break;
    case 8:
    {
        QUV_AUDIO_FILTER_PARAMS filter;
        filter.type = toInt(r.x);
        filter.frequency = r.y;
        filter.q = r.z;
        q.SoundMixer_SetFilter(id, filter);
        break;
    }
    case 9: q.SoundMixer_SetChannelVolume(id, toInt(r.x), r.y); break;
    case 10: q.SoundMixer_StopLoop(id); break;
    default: break;
    }
    return none();
}

// The filter of a mixer as (type, frequency, q); all zeros for a mixer that
// does not exist, whose member writes nothing.
PyObject* mixerFilter(int id)
{
    QUV_AUDIO_FILTER_PARAMS filter;
    filter.type = 0;
    filter.frequency = 0.0f;
    filter.q = 0.0f;
    quv().SoundMixer_GetFilter(id, filter);
    return Py_BuildValue("(idd)", filter.type, static_cast<double>(filter.frequency), static_cast<double>(filter.q));
}

PyObject* Cmd_SoundMixer_Get(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param2;
    switch (r.param1)
    {
    case 5: return PyLong_FromLong(q.SoundMixer_GetPaused(id));
    case 6: return PyFloat_FromDouble(q.SoundMixer_GetVolume(id));
    case 7: return PyFloat_FromDouble(q.SoundMixer_GetPitch(id));
    case 8: return mixerFilter(id);
    case 9: return PyFloat_FromDouble(q.SoundMixer_GetChannelVolume(id, toInt(r.x)));
    case 10: return PyLong_FromLong(q.SoundMixer_GetChannelMask(id));
    case 11: return PyLong_FromLong(q.SoundMixer_GetChannelCount(id));
    default: return none();
    }
}

} // namespace

void RegisterSoundCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {9, &Cmd_Node_PlaySound},
        {10, &Cmd_Media_PlaySound},
        {129, &Cmd_Sound3D_Perform},
        {317, &Cmd_Sound3D_Command},
        {318, &Cmd_Sound3D_Set},
        {369, &Cmd_Sound3D_Get},
        {372, &Cmd_Sound3D_Remove},
        {396, &Cmd_SoundMixer_Set},
        {397, &Cmd_SoundMixer_Get},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
