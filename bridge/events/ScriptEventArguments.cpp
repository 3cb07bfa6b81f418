#include "bridge/PythonApi.h"

#include "bridge/events/ScriptEventArguments.h"

#include "bridge/BridgeState.h"
#include "bridge/PyRef.h"
#include "bridge/Directors.h"
#include "bridge/InterpreterLock.h"
#include "bridge/ScriptObjects.h"
#include "bridge/events/PyEventClass.h"
#include "bridge/events/ScriptEventDispatch.h"
#include "cluster/PyClusterManager.h"
#include "core/Event.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "events/physics/QuvCollideEvent.h"
#include "scene/QuvIntersectInfo.h"

#include <array>
#include <atomic>

namespace QuvPython {

namespace {

// Read by command handlers on any script thread while the main thread delivers.
std::atomic<double> lastInputTime{0.0};
std::atomic<double> timerElapsed{0.0};

// A fresh quv.Event whose attributes the builder fills; empty when the class
// is not cached.
class EventObject
{
public:
    EventObject() : _object(NewEventObject()) {}
    explicit operator bool() const { return static_cast<bool>(_object); }
    // Sets the attribute, taking over the value; a value that could not be
    // made becomes None.
    void set(const char* name, PyObject* value)
    {
        if (!value)
        {
            PyErr_Clear();
            value = Py_NewRef(Py_None);
        }
        SetAttrSteal(_object.get(), name, value);
    }
    // The one-item argument tuple holding the object.
    PyObject* arguments() const { return _object ? PyTuple_Pack(1, _object.get()) : nullptr; }

private:
    PyRef _object;
};

// The event's argument tuple, built only when a handler wants the event:
// fill sets the object's attributes. Null when unwanted or when the object
// cannot be made.
template <typename Fill>
PyObject* wantedObject(bool wanted, Fill fill)
{
    if (!wanted)
        return nullptr;
    EventObject object;
    if (!object)
        return nullptr;
    fill(object);
    return object.arguments();
}

PyObject* intValue(int value) { return PyLong_FromLong(value); }
PyObject* floatValue(double value) { return PyFloat_FromDouble(value); }
PyObject* textValue(const char* text) { return StringObject(text); }

template <typename T>
T dataValue(const quv::Event& event, const char* key, T fallback)
{
    return event.getValueOr<T>(key, fallback);
}

void recordInput(const quv::Event& event) { lastInputTime = event.getTime(); }

PyObject* buildKeyDownEvent(const quv::Event& event, bool wanted)
{
    recordInput(event);
    SendSignal(event.getKey());
    return wanted ? SingleTuple(KeyObject(event.getKey())) : nullptr;
}

PyObject* buildKeyUpEvent(const quv::Event& event, bool wanted)
{
    recordInput(event);
    return wanted ? SingleTuple(KeyObject(event.getKey())) : nullptr;
}

PyObject* buildMouseButtonEvent(const quv::Event& event, bool wanted)
{
    recordInput(event);
    return wanted ? SingleTuple(intValue(event.getButton())) : nullptr;
}

PyObject* buildMouseWheelEvent(const quv::Event& event, bool wanted)
{
    recordInput(event);
    return wanted ? SingleTuple(floatValue(event.getElapsed())) : nullptr;
}

PyObject* buildPathEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", ScriptObject(event.getId(), 6));
        object.set("name", textValue(event.getMessage()));
        object.set("time", floatValue(event.getElapsed()));
    });
}

PyObject* buildEmptyEvent(const quv::Event&, bool wanted) { return wanted ? Py_NewRef(EmptyTuple()) : nullptr; }

PyObject* buildTimerEvent(const quv::Event& event, bool wanted)
{
    timerElapsed = event.getElapsed();
    return wanted ? SingleTuple(intValue(event.getId())) : nullptr;
}

PyObject* buildMailEvent(const quv::Event& event, bool wanted)
{
    return wanted ? SingleTuple(textValue(event.getMessage())) : nullptr;
}

PyObject* buildButtonEvent(const quv::Event& event, bool wanted)
{
    if (!wanted)
        return nullptr;
    PyRef node(NodeObject(event.getId()));
    PyRef value(intValue(event.getButton()));
    return PyTuple_Pack(2, node ? node.get() : Py_None, value.get());
}

PyObject* buildSliderEvent(const quv::Event& event, bool wanted)
{
    if (!wanted)
        return nullptr;
    PyRef node(NodeObject(event.getId()));
    PyRef position(floatValue(dataValue<float>(event, "pos", 0.0f)));
    return PyTuple_Pack(2, node ? node.get() : Py_None, position.get());
}

PyObject* buildHotspotEvent(const quv::Event& event, bool wanted)
{
    if (!wanted)
        return nullptr;
    return Py_BuildValue("(iddd)", event.getId(), static_cast<double>(event.getX()),
        static_cast<double>(event.getY()), static_cast<double>(event.getZ()));
}

PyObject* buildCollisionEvent(const quv::Event& event, bool wanted)
{
    QuvIntersectInfo* hit = dataValue<QuvIntersectInfo*>(event, "collision", nullptr);
    if (!wanted || !hit)
        return nullptr;
    return SingleTuple(IntersectObject(*hit));
}

PyObject* buildUpdateEvent(const quv::Event& event, bool wanted)
{
    timerElapsed = event.getElapsed();
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("elapsed", floatValue(event.getElapsed()));
        object.set("frame", intValue(event.getId()));
        object.set("time", floatValue(event.getTime()));
    });
}

PyObject* buildNetworkEvent(const quv::Event& event, bool wanted)
{
    if (!wanted)
        return nullptr;
    return SingleTuple(DecodeNetworkPacket(event.getData(), event.getSize(), event.getPort(), event.getMessage()));
}

PyObject* buildTextboxEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", NodeObject(event.getId()));
        object.set("oldText", textValue(dataValue<const char*>(event, "oldText", nullptr)));
        object.set("newText", textValue(dataValue<const char*>(event, "newText", nullptr)));
        object.set("key", KeyObject(event.getKey()));
    });
}

PyObject* buildListEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", NodeObject(event.getId()));
        object.set("oldSel", intValue(dataValue<int>(event, "oldSel", 0)));
        object.set("newSel", intValue(dataValue<int>(event, "newSel", 0)));
    });
}

PyObject* buildWindowSizeEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("width", intValue(event.getDX()));
        object.set("height", intValue(event.getDY()));
    });
}

PyObject* buildAnimationEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", NodeObject(dataValue<int>(event, "id", 0)));
        object.set("animation", intValue(dataValue<int>(event, "animation", 0)));
        object.set("userTriggered", BoolObject(dataValue<bool>(event, "userTriggered", false)));
    });
}

PyObject* buildPreSwapEvent(const quv::Event&, bool)
{
    PyClusterManager::instance().syncFrame();
    return nullptr;
}

PyObject* buildPostSwapEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("time", floatValue(event.getTime()));
    });
}

PyObject* buildCollideEvent(const quv::Event& event, bool wanted, bool withContact)
{
    QuvCollideEvent* contact = dataValue<QuvCollideEvent*>(event, "collision", nullptr);
    if (!wanted || !contact)
        return nullptr;
    EventObject object;
    if (!object)
        return nullptr;
    object.set("obj1", NodeObject(contact->firstId));
    object.set("obj2", NodeObject(contact->secondId));
    if (withContact)
    {
        object.set("pos", FloatList(contact->position, 3));
        object.set("normal", FloatList(contact->normal, 3));
    }
    return object.arguments();
}

PyObject* buildCollideBeginEvent(const quv::Event& event, bool wanted) { return buildCollideEvent(event, wanted, true); }
PyObject* buildCollideEndEvent(const quv::Event& event, bool wanted) { return buildCollideEvent(event, wanted, false); }

PyObject* buildMouseMoveEvent(const quv::Event& event, bool wanted)
{
    recordInput(event);
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("x", floatValue(event.getX()));
        object.set("y", floatValue(event.getY()));
        object.set("dx", intValue(event.getDX()));
        object.set("dy", intValue(event.getDY()));
    });
}

PyObject* buildJointBreakEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("joint", JointObject(dataValue<int>(event, "joint", 0)));
    });
}

PyObject* buildMediaEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", AudioObject(event.getId()));
        object.set("event", intValue(event.getMask()));
    });
}

PyObject* buildSensorButtonEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", ExtensionSensorObject(event.getId()));
        object.set("button", intValue(event.getButton()));
    });
}

PyObject* buildOptionEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("name", textValue(event.getMessage()));
        const char* value = event.getData();
        object.set("value", value ? textValue(value) : Py_NewRef(Py_None));
    });
}

PyObject* buildDoubleClickEvent(const quv::Event& event, bool wanted)
{
    recordInput(event);
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("button", intValue(event.getButton()));
    });
}

// Runs on every removal: the script side forgets the id, a removed event
// class frees its slot, and per-object handlers may have lost their last holder.
PyObject* buildRemoveEvent(const quv::Event& event, bool)
{
    int id = event.getId();
    int type = event.getMask();
    if (type == PyEventClass::ObjectType && EventClassById(id))
        ReleaseEventClassId(id);
    Quv* quv = engine();
    if (quv && quv->Context_IsController() && bridge().interpreterRunning)
    {
        InterpreterLock lock;
        RemoveScriptObject(id, type);
    }
    RequestFuncHandlerSweep();
    return nullptr;
}

PyObject* buildKeyCharEvent(const quv::Event& event, bool wanted)
{
    recordInput(event);
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("time", floatValue(lastInputTime));
        object.set("char", CharacterObject(event.getKey()));
    });
}

PyObject* buildWindowEvent(const quv::Event&, bool) { return nullptr; }

PyObject* buildAsyncEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", ScriptObject(event.getId(), event.getMask()));
        object.set("status", intValue(event.getKey()));
    });
}

PyObject* buildHoverEvent(const quv::Event& event, bool wanted)
{
    return wantedObject(wanted, [&](EventObject& object) {
        object.set("object", ScriptObject(event.getId(), 1));
        object.set("hover", intValue(event.getMask()));
    });
}

const std::array<EventArgumentBuilder, QUV_BUILTIN_EVENT_COUNT> kBuilders = {
    buildKeyDownEvent,      // 0 KEYDOWN_EVENT
    buildKeyUpEvent,        // 1 KEYUP_EVENT
    buildMouseButtonEvent,  // 2 MOUSEDOWN_EVENT
    buildMouseButtonEvent,  // 3 MOUSEUP_EVENT
    buildMouseWheelEvent,   // 4 MOUSEWHEEL_EVENT
    buildPathEvent,         // 5 PATH_EVENT
    buildEmptyEvent,        // 6 EXIT_EVENT
    buildTimerEvent,        // 7 TIMER_EVENT
    buildMailEvent,         // 8 MAIL_EVENT
    buildButtonEvent,       // 9 BUTTON_EVENT
    buildSliderEvent,       // 10 SLIDER_EVENT
    buildHotspotEvent,      // 11 HOTSPOT_EVENT
    buildCollisionEvent,    // 12 COLLISION_EVENT
    buildUpdateEvent,       // 13 UPDATE_EVENT
    buildNetworkEvent,      // 14 NETWORK_EVENT
    buildTextboxEvent,      // 15 TEXTBOX_EVENT
    buildListEvent,         // 16 LIST_EVENT
    buildWindowSizeEvent,   // 17 WINDOW_SIZE_EVENT
    buildAnimationEvent,    // 18 ANIMATION_END_EVENT
    buildPreSwapEvent,      // 19 PRE_SWAP_EVENT
    buildPostSwapEvent,     // 20 POST_SWAP_EVENT
    buildEmptyEvent,        // 21 INIT_EVENT
    buildCollideBeginEvent, // 22 COLLIDE_BEGIN_EVENT
    buildMouseMoveEvent,    // 23 MOUSE_MOVE_EVENT
    buildCollideEndEvent,   // 24 COLLIDE_END_EVENT
    buildJointBreakEvent,   // 25 JOINT_BREAK_EVENT
    buildMediaEvent,        // 26 MEDIA_EVENT
    buildSensorButtonEvent, // 27 SENSOR_DOWN_EVENT
    buildSensorButtonEvent, // 28 SENSOR_UP_EVENT
    buildOptionEvent,       // 29 OPTION_EVENT
    buildDoubleClickEvent,  // 30 DOUBLE_CLICK_EVENT
    buildRemoveEvent,       // 31 REMOVE_EVENT
    buildKeyCharEvent,      // 32 KEY_CHAR_EVENT
    buildWindowEvent,       // 33 WINDOW_EVENT
    buildAnimationEvent,    // 34 ANIMATION_DELAY_OUT_EVENT
    buildAsyncEvent,        // 35 ASYNC_EVENT
    nullptr,                // 36 (no name)
    buildHoverEvent,        // 37 QUV_HOVER_EVENT
    nullptr,                // 38 QUV_USER_EVENT
};

} // namespace

EventArgumentBuilder EventArgumentBuilderFor(int eventId)
{
    if (eventId < 0 || eventId >= QUV_BUILTIN_EVENT_COUNT)
        return nullptr;
    return kBuilders[static_cast<std::size_t>(eventId)];
}

double LastInputTime() { return lastInputTime; }

double TimerElapsed() { return timerElapsed; }

void SetTimerElapsed(double seconds) { timerElapsed = seconds; }

} // namespace QuvPython
