#include "bridge/PythonApi.h"

#include "bridge/events/PyEventClass.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "core/Quv.h"

#include <deque>
#include <vector>

namespace {

struct EventClassTable
{
    std::vector<osg::ref_ptr<PyEventClass>> slots;
    // Released ids, the one released longest ago first.
    std::deque<int> released;
};

EventClassTable& table()
{
    static EventClassTable instance;
    return instance;
}

bool inTable(int id) { return id >= 0 && static_cast<std::size_t>(id) < table().slots.size(); }

void notifyScript(int id, bool active)
{
    if (!QuvPython::bridge().interpreterRunning)
        return;
    QuvPython::InterpreterLock lock;
    QuvPython::PyRef object(QuvPython::ScriptObject(id, PyEventClass::ObjectType));
    if (object)
    {
        QuvPython::PyRef result(PyObject_CallMethod(object.get(), "_onSetActive", "i", active ? 1 : 0));
        if (!result)
            QuvPython::PrintError();
    }
}

} // namespace

PyEventClass::PyEventClass()
{
    Quv* quv = QuvPython::engine();
    if (quv && quv->Profiler_GetEnabled())
        _handler = new PyProfileEventHandler;
    else
        _handler = new PyEventHandler;
}

void PyEventClass::Remove()
{
    _handler->clearCallbacks();
    _handler->setEnabled(false);
    quv::Object::Remove();
}

void PyEventClass::SetObjectActive(bool active)
{
    quv::Object::SetObjectActive(active);
    _handler->setEnabled(active);
    if (GetID() > 0)
        notifyScript(GetID(), active);
}

namespace QuvPython {

PyEventClass* EventClassById(int id) { return inTable(id) ? table().slots[static_cast<std::size_t>(id)].get() : nullptr; }

int AllocEventClassId(PyEventClass* eventClass)
{
    EventClassTable& t = table();
    if (!t.released.empty())
    {
        int id = t.released.front();
        t.released.pop_front();
        t.slots[static_cast<std::size_t>(id)] = eventClass;
        return id;
    }
    t.slots.emplace_back(eventClass);
    return static_cast<int>(t.slots.size()) - 1;
}

bool ReleaseEventClassId(int id)
{
    EventClassTable& t = table();
    if (!inTable(id))
        return false;
    for (int freed : t.released)
    {
        if (freed == id)
            return false;
    }
    t.released.push_back(id);
    // Emptied after the bookkeeping: the class's destructor may run here.
    osg::ref_ptr<PyEventClass> gone;
    gone.swap(t.slots[static_cast<std::size_t>(id)]);
    return true;
}

void ResetEventClassTable()
{
    EventClassTable& t = table();
    t.slots.clear();
    t.released.clear();
    osg::ref_ptr<PyEventClass> global = new PyEventClass;
    global->SetID(AllocEventClassId(global.get()));
}

void ClearEventClassTable()
{
    EventClassTable& t = table();
    for (const osg::ref_ptr<PyEventClass>& eventClass : t.slots)
    {
        if (eventClass)
            eventClass->handler()->clearCallbacks();
    }
    std::vector<osg::ref_ptr<PyEventClass>> slots;
    slots.swap(t.slots);
    t.released.clear();
}

PyEventClass* NewEventClass()
{
    osg::ref_ptr<PyEventClass> eventClass = new PyEventClass;
    if (Quv* quv = engine())
        quv->ResourceContext_AddResource(eventClass.get());
    eventClass->SetID(AllocEventClassId(eventClass.get()));
    return eventClass.get();
}

void RemoveEventClass(int id)
{
    if (id == 0)
        return;
    osg::ref_ptr<PyEventClass> eventClass = EventClassById(id);
    Quv* quv = engine();
    if (eventClass && quv)
        quv->ResourceContext_RemoveResource(eventClass.get());
}

} // namespace QuvPython
