// The event bridge, script handlers and event classes, the camera handler, the
// extended and bridge commands, directors and posted calls, against a real
// interpreter and engine of this program (without QuvPython::Main). A small
// script-side module stands in for quv.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ExtendedCommandHandlers.h"
#include "bridge/ExtendedCommands.h"
#include "bridge/PyRef.h"
#include "bridge/PythonPostedFunctionCallEvent.h"
#include "bridge/Directors.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/events/PyEventClass.h"
#include "bridge/events/PyFuncEventHandler.h"
#include "bridge/events/PyCameraHandler.h"
#include "bridge/events/ScriptEventArguments.h"
#include "bridge/events/ScriptEventDispatch.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "events/QuvEventManager.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace QuvPython;

const char* const kScriptSide = R"(
import sys, types, threading
quv = types.ModuleType('quv')
sys.modules['quv'] = quv
removed = []
class _Family:
    def __init__(self, id):
        self.id = id
    @classmethod
    def _GetObject(cls, id):
        return cls(id)
    @classmethod
    def _RemoveObject(cls, id):
        removed.append((cls.__name__, id))
class QuvNode(_Family): pass
class QuvView(_Family): pass
class QuvAudio(_Family): pass
class QuvExtensionSensor(_Family): pass
class QuvAnimationPath(_Family): pass
class EventClass(_Family):
    states = []
    def _onSetActive(self, state):
        EventClass.states.append((self.id, state))
    def method(self, *args):
        pass
class Event: pass
class CameraHandler: pass
def _GetJoint(id): return id
def _decodeNetworkPacket(data, port, sender): return data
for _c in (QuvNode, QuvView, QuvAudio, QuvExtensionSensor, QuvAnimationPath, EventClass, Event, CameraHandler):
    setattr(quv, _c.__name__, _c)
quv._GetJoint = _GetJoint
quv._decodeNetworkPacket = _decodeNetworkPacket
calls = []
main_ident = threading.get_ident()
)";

PyObject* ex(PyObject*, PyObject* args)
{
    int command = 0;
    PyObject* arguments = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &command, &arguments))
        return nullptr;
    return RunExtendedCommand(command, arguments);
}

// cmd(number, param1, param2, x, y, message)
PyObject* cmd(PyObject*, PyObject* args)
{
    QuvCommandRecord record;
    const char* message = "";
    Py_ssize_t size = 0;
    if (!PyArg_ParseTuple(args, "iiiffs#", &record.command, &record.param1, &record.param2, &record.x, &record.y,
            &message, &size))
        return nullptr;
    record.message = message;
    record.messageSize = static_cast<std::int32_t>(size);
    return GetCommandHandler(record.command)(record);
}

PyMethodDef g_methods[] = {{"ex", &ex, METH_VARARGS, nullptr}, {"cmd", &cmd, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};
PyModuleDef g_module = {PyModuleDef_HEAD_INIT, "_t", nullptr, -1, g_methods, nullptr, nullptr, nullptr, nullptr};
PyObject* initTestModule() { return PyModule_Create(&g_module); }

// Keeps the pre-swap and removal ids with a handler list, as the interpreter start does.
class NoHandler : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override {}
};

class ForwardingCallback : public QuvEventManager::Callback
{
public:
    void dispatch(const quv::Event& event, quv::EventHandler* target, int kind) override
    {
        DispatchScriptEvent(event, target, kind);
    }
};

// Runs after the engine environment: the interpreter, the script side, the
// bridge's tables and the hub callback.
class BridgeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        createEngine();
        PyImport_AppendInittab("_t", &initTestModule);
        Py_InitializeEx(0);
        PyRun_SimpleString(kScriptSide);
        CacheScriptObjects();
        bridge().interpreterRunning = true;
        bridge().callFunctionEventId = QuvEventManager::get().getEventID("QUVPYTHON_CALL_FUNCTION_EVENT");
        BuildCommandTable();
        ResetDirectors();
        QuvEventManager::get().setCallback(new ForwardingCallback);
        engine()->Event_Register(PRE_SWAP_EVENT, new NoHandler, 0);
        engine()->Event_Register(REMOVE_EVENT, new NoHandler, 0);
    }
    void TearDown() override
    {
        QuvEventManager::get().setCallback(nullptr);
        ReleaseCameraHandler();
        ClearEventClassTable();
        ClearFuncHandlers();
        ReleaseDirectorObjects();
        ReleaseScriptObjects();
        bridge().interpreterRunning = false;
        Py_FinalizeEx();
    }
};

const auto* const engineEnvironment = quvtest::EngineEnvironment::install();
const auto* const bridgeEnvironment = ::testing::AddGlobalTestEnvironment(new BridgeEnvironment);

Quv& engine() { return *QuvPython::engine(); }

// Runs script text in __main__; fails the test on an error.
void run(const std::string& text)
{
    ASSERT_EQ(0, PyRun_SimpleString(text.c_str())) << text;
}

// The value of a __main__ expression, as repr text.
std::string eval(const std::string& expression)
{
    PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyRef result(PyRun_String(expression.c_str(), Py_eval_input, main, main));
    if (!result)
    {
        PyErr_Print();
        return "<error>";
    }
    PyRef repr(PyObject_Repr(result.get()));
    return PyUnicode_AsUTF8(repr.get());
}

// The text of the exception a script statement raises, "" when none.
std::string raised(const std::string& statement)
{
    run("try:\n    " + statement + "\n    _err = ''\nexcept BaseException as e:\n    _err = type(e).__name__ + ': ' + str(e)\n");
    PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
    return PyUnicode_AsUTF8(PyDict_GetItemString(main, "_err"));
}

// Every test starts with fresh event classes and handler registries.
class ScriptEvents : public ::testing::Test
{
protected:
    ScriptEvents()
    {
        ClearEventClassTable();
        ZeroScriptHandlerCounts();
        ResetEventClassTable();
        run("import _t, sys\ncalls.clear()\nremoved.clear()\nEventClass.states.clear()");
    }
    ~ScriptEvents() override
    {
        ClearEventClassTable();
        SweepFuncHandlers();
    }
};

TEST_F(ScriptEvents, TriggerReportsTheStopMarkAndTrueStopsTheList)
{
    run("def first(*a):\n    calls.append(('first', a))\n    return RESULT\n"
        "def second(*a):\n    calls.append(('second', a))\n"
        "_t.ex(1, (210, first, 1, 0, 0))\n");
    // A second handler of the same id needs a second event class.
    run("cls = _t.cmd(314, 0, 0, 0.0, 0.0, '')\n_t.ex(1, (210, second, 1, cls, 5))");
    run("RESULT = True\nr = _t.ex(3, (210, ('x',)))");
    EXPECT_EQ("1", eval("r"));
    EXPECT_EQ("[('first', ('x',))]", eval("calls"));
    run("calls.clear()\nRESULT = 1\nr = _t.ex(3, (210, ('y',)))");
    EXPECT_EQ("0", eval("r"));
    EXPECT_EQ("[('first', ('y',)), ('second', ('y',))]", eval("calls"));
}

TEST_F(ScriptEvents, RegistrationErrorsAndClearing)
{
    run("def f(*a): pass");
    EXPECT_EQ("TypeError: Callback definitions require function pointers not string names. Remove quotes around "
              "function name.",
        raised("_t.ex(1, (13, 'f', 1, 0, 0))"));
    EXPECT_EQ("TypeError: quv.EventClass instance method passed to quv.callback(), use self.callback() instead",
        raised("_t.ex(1, (13, quv.EventClass(3).method, 1, 0, 0))"));
    run("_t.ex(1, (13, f, 1, 0, 0))");
    EXPECT_EQ(1, ScriptHandlerCount(UPDATE_EVENT));
    run("_t.ex(1, (13, f, 1, 0, 0))");
    EXPECT_EQ(1, ScriptHandlerCount(UPDATE_EVENT)) << "a replaced callback is counted once";
    run("_t.ex(1, (13, None, 1, 0, 0))");
    EXPECT_EQ(0, ScriptHandlerCount(UPDATE_EVENT));
    EXPECT_EQ("1", eval("_t.ex(1, (13, f, 1, 99, 0))")) << "an unknown class is ignored";
}

TEST_F(ScriptEvents, IntArgumentsTruncateFloatsAsIpcSendDoes)
{
    run("def f(*a):\n    calls.append(a)\n_t.ex(1, (210.9, f, 1, 0, 0))\n_t.ex(3, (210, (1,)))\n_t.ex(3, (2.7 + 208, (2,)))");
    EXPECT_EQ("[(1,), (2,)]", eval("calls"));
    EXPECT_NE("", raised("_t.ex(3, ('210', (3,)))"));
    EXPECT_NE("", raised("_t.ex(3, (float('nan'), (3,)))"));
}

TEST_F(ScriptEvents, ReleasedClassIdsComeBackOldestFirst)
{
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(i, NewEventClass()->GetID());
    EXPECT_TRUE(ReleaseEventClassId(5));
    EXPECT_TRUE(ReleaseEventClassId(3));
    EXPECT_FALSE(ReleaseEventClassId(3));
    EXPECT_FALSE(ReleaseEventClassId(40));
    EXPECT_EQ(5, NewEventClass()->GetID());
    EXPECT_EQ(3, NewEventClass()->GetID());
    EXPECT_EQ(7, NewEventClass()->GetID());
}

TEST_F(ScriptEvents, RemovingAClassThroughItsContextFreesItsId)
{
    int context = engine().AddResourceContext();
    engine().ResourceContext_Push(context);
    int id = NewEventClass()->GetID();
    engine().ResourceContext_Pop();
    run("_t.cmd(314, -1, " + std::to_string(id) + ", 0.0, 0.0, '')");
    EXPECT_EQ(nullptr, EventClassById(id));
    EXPECT_EQ("[('EventClass', " + std::to_string(id) + ")]", eval("removed"));
    EXPECT_EQ(id, NewEventClass()->GetID());
    run("_t.cmd(314, -1, 0, 0.0, 0.0, '')");
    EXPECT_NE(nullptr, EventClassById(0)) << "the global class is never removed";
    engine().ResourceContext_Remove(context);
}

TEST_F(ScriptEvents, TimerOfAnInactiveClassWaitsForActivation)
{
    PyEventClass* eventClass = NewEventClass();
    std::string id = std::to_string(eventClass->GetID());
    run("def tick(t):\n    calls.append(t)\n_t.ex(1, (7, tick, 1, " + id + ", 0))");
    eventClass->SetObjectActive(false);
    run("_t.cmd(1, 5, -1, 0.0, " + id + ", '')");
    engine().Update(0x10, 0.1);
    EXPECT_EQ("[]", eval("calls"));
    eventClass->SetObjectActive(true);
    engine().Update(0x10, 0.1);
    EXPECT_EQ("[5]", eval("calls"));
    EXPECT_EQ("[(" + id + ", 0), (" + id + ", 1)]", eval("EventClass.states"));
    run("_t.cmd(62, 5, " + id + ", 0.0, 0.0, '')");
    engine().Update(0x10, 0.1);
    EXPECT_EQ("[5]", eval("calls"));
}

TEST_F(ScriptEvents, TimerTimeIsRecordedEvenWhenNoScriptWantsTheEvent)
{
    quv::Event timer(TIMER_EVENT);
    timer.setValue("elapsed", 0.25);
    EXPECT_EQ(nullptr, EventArgumentBuilderFor(TIMER_EVENT)(timer, false));
    EXPECT_DOUBLE_EQ(0.25, TimerElapsed());
    EXPECT_EQ("0.25", eval("_t.cmd(267, 0, 0, 0.0, 0.0, '')"));
}

// Records the argument object each pass of one event sees.
class ArgumentSpy : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        PyObject* const* stored = event.getValue<PyObject*>(PythonEventObjectKey);
        seen.push_back(stored ? *stored : nullptr);
        if (stored)
            reprs.push_back(PyUnicode_AsUTF8(PyRef(PyObject_Repr(*stored)).get()));
    }
    std::vector<PyObject*> seen;
    std::vector<std::string> reprs;
};

TEST_F(ScriptEvents, EachPassOfAnEventBuildsItsOwnArgumentList)
{
    osg::ref_ptr<ArgumentSpy> spy = new ArgumentSpy;
    quv::Event event(KEYUP_EVENT);
    event.setValue("key", 97);
    DispatchScriptEvent(event, spy.get(), 2);
    EXPECT_FALSE(event.hasValue(PythonEventObjectKey)) << "the pass took its list out again";
    DispatchScriptEvent(event, spy.get(), 2);
    ASSERT_EQ(2u, spy->reprs.size());
    EXPECT_EQ("('a',)", spy->reprs[0]);
    EXPECT_EQ("('a',)", spy->reprs[1]);

    PyRef own(Py_BuildValue("(s)", "mine"));
    quv::Event raisedEvent(KEYUP_EVENT);
    raisedEvent.insertValue<PyObject*>(PythonEventObjectKey, own.get());
    DispatchScriptEvent(raisedEvent, spy.get(), 2);
    EXPECT_EQ(own.get(), spy->seen.back()) << "a script-raised event keeps its object";
    EXPECT_TRUE(raisedEvent.hasValue(PythonEventObjectKey));
}

TEST_F(ScriptEvents, BuildersGiveScriptsTheirValues)
{
    struct Case
    {
        int id;
        void (*fill)(quv::Event&);
        const char* expected;
    };
    const Case cases[] = {
        {KEYDOWN_EVENT, [](quv::Event& e) { e.setValue("key", 27); }, "('\\x1b',)"},
        {KEYDOWN_EVENT, [](quv::Event& e) { e.setValue("key", 300); }, "('300',)"},
        {MOUSEWHEEL_EVENT, [](quv::Event& e) { e.setValue("elapsed", -1.0); }, "(-1.0,)"},
        {EXIT_EVENT, [](quv::Event&) {}, "()"},
        {TIMER_EVENT, [](quv::Event& e) { e.setValue("id", 5); }, "(5,)"},
        {SLIDER_EVENT, [](quv::Event& e) { e.setValue("id", 4); e.setValue("pos", 0.5f); }, "('QuvNode', 4, 0.5)"},
        {HOTSPOT_EVENT, [](quv::Event& e) { e.setValue("id", 2); e.setValue("x", 1.0f); }, "(2, 1.0, 0.0, 0.0)"},
        {KEY_CHAR_EVENT, [](quv::Event& e) { e.setValue("key", 0xBCC3); }, "'\xc3\xbc'"},
        {KEY_CHAR_EVENT, [](quv::Event& e) { e.setValue("key", 0xFF41); }, "'A\xef\xbf\xbd'"},
        {OPTION_EVENT, [](quv::Event& e) { e.setValue("message", static_cast<const char*>("k")); }, "('k', None)"},
    };
    run("def show(*a):\n"
        "    o = a[0] if a and isinstance(a[0], quv.Event) else None\n"
        "    if a and isinstance(a[0], quv.QuvNode):\n"
        "        a = (type(a[0]).__name__, a[0].id) + a[1:]\n"
        "    calls.append(repr(a) if o is None else repr(o.char) if hasattr(o, 'char') else repr((o.name, o.value)))\n");
    for (const Case& c : cases)
    {
        run("calls.clear()\n_t.ex(1, (" + std::to_string(c.id) + ", show, 1, 0, 0))");
        quv::Event event(c.id);
        c.fill(event);
        engine().Event_Trigger(event);
        PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* calls = PyDict_GetItemString(main, "calls");
        ASSERT_EQ(1, PyList_GET_SIZE(calls)) << "event " << c.id;
        EXPECT_EQ(c.expected, std::string(PyUnicode_AsUTF8(PyList_GET_ITEM(calls, 0)))) << "event " << c.id;
        run("_t.ex(1, (" + std::to_string(c.id) + ", None, 1, 0, 0))");
    }
}

TEST_F(ScriptEvents, EachThreadSeesOnlyItsOwnDelivery)
{
    int inside = -2;
    int otherThread = -2;
    class Probe : public quv::EventHandler
    {
    public:
        Probe(int& in, int& other) : _in(in), _other(other) {}
        void handleWindowMessage(quv::WindowMessage&) override {}
        void handleEvent(const quv::Event&) override
        {
            _in = CurrentEventId();
            std::thread([this] { _other = CurrentEventId(); }).join();
            SetCurrentEventMarks(3);
        }
        int& _in;
        int& _other;
    };
    osg::ref_ptr<Probe> probe = new Probe(inside, otherThread);
    quv::Event event(250);
    DispatchScriptEvent(event, probe.get(), 2);
    EXPECT_EQ(250, inside);
    EXPECT_EQ(-1, otherThread);
    EXPECT_EQ(-1, CurrentEventId());
    EXPECT_TRUE(event.stop);
    EXPECT_TRUE(event.handled);
}

TEST_F(ScriptEvents, ObjectHandlersAreFoundByEqualityAndSwept)
{
    run("class C:\n    def m(self, *a):\n        calls.append(a)\nc = C()\n");
    run("_t.ex(10, (1, 1, 250, c.m))");
    EXPECT_EQ(1, FuncHandlerCount());
    quv::Event removal(REMOVE_EVENT);
    removal.setValue("id", 12345);
    removal.setValue("mask", 1);
    osg::ref_ptr<ArgumentSpy> spy = new ArgumentSpy;
    DispatchScriptEvent(removal, spy.get(), 1);
    EXPECT_EQ(0, FuncHandlerCount()) << "no object held the handler";
    EXPECT_EQ("[('QuvNode', 12345)]", eval("removed"));
    EXPECT_EQ("TypeError: Event function object is not callable", raised("_t.ex(9, (1, 1, 250, None, 0))"));
    PyRef a(PyRun_String("c.m", Py_eval_input, PyModule_GetDict(PyImport_AddModule("__main__")),
        PyModule_GetDict(PyImport_AddModule("__main__"))));
    PyRef b(PyRun_String("c.m", Py_eval_input, PyModule_GetDict(PyImport_AddModule("__main__")),
        PyModule_GetDict(PyImport_AddModule("__main__"))));
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(PyFuncEventHandler::get(a.get()), PyFuncEventHandler::get(b.get()));
}

TEST_F(ScriptEvents, CameraHandlerWithOnlyUpdates)
{
    run("class Cam(quv.CameraHandler):\n"
        "    def _camUpdate(self, e):\n"
        "        calls.append((e.frame, e.view.id))\n"
        "        views.append(e.view)\n"
        "        return True\n"
        "views = []\n"
        "cam = Cam()\n");
    PyRef object(PyRun_String("cam", Py_eval_input, PyModule_GetDict(PyImport_AddModule("__main__")),
        PyModule_GetDict(PyImport_AddModule("__main__"))));
    osg::ref_ptr<PyCameraHandler> handler = new PyCameraHandler(object.get());
    QuvCameraInfo info;
    info.viewIndex = 0;
    quv::Event update(UPDATE_EVENT);
    update.setValue("id", 7);
    EXPECT_TRUE(handler->handleEvent(update, info));
    quv::Event key(KEYDOWN_EVENT);
    EXPECT_FALSE(handler->handleEvent(key, info));
    EXPECT_EQ("[(7, 0)]", eval("calls"));
    EXPECT_TRUE(handler->handleEvent(update, info));
    info.viewIndex = 1;
    EXPECT_TRUE(handler->handleEvent(update, info));
    EXPECT_EQ("(True, False, 1)", eval("(views[0] is views[1], views[1] is views[2], views[2].id)"))
        << "one view object while the navigated view stays";

    EXPECT_EQ("True", eval("_t.ex(4, (cam,))"));
    EXPECT_EQ("True", eval("_t.ex(4, (None,))"));
    run("_t.cmd(358, 2, 0, 0.0, 0.0, '')");
    EXPECT_EQ("0", eval("_t.cmd(358, 3, 0, 0.0, 0.0, '')"));
}

TEST_F(ScriptEvents, WindowMessageSwitchAndQueries)
{
    PyEventClass* eventClass = NewEventClass();
    std::string id = std::to_string(eventClass->GetID());
    auto selector = [&](int which, const char* x) {
        return eval("_t.cmd(376, " + id + ", " + std::to_string(which) + ", " + x + ", 0.0, '')");
    };
    EXPECT_EQ("True", selector(2, "0.0"));
    selector(1, "-1.0");
    EXPECT_EQ("False", selector(2, "0.0"));
    selector(1, "0.5");
    EXPECT_EQ("True", selector(2, "0.0"));
    selector(1, "0.0");
    EXPECT_EQ("False", selector(2, "0.0"));
    EXPECT_EQ("None", eval("_t.cmd(376, 999, 2, 0.0, 0.0, '')"));
}

TEST_F(ScriptEvents, ScriptTextRunsInMain)
{
    EXPECT_EQ("None", eval("_t.cmd(77, 0, 0, 0.0, 0.0, 'defined_by_77 = \\'\\u00fc\\'')"));
    EXPECT_EQ("'\xc3\xbc'", eval("defined_by_77"));
    EXPECT_EQ("None", eval("_t.cmd(77, 0, 0, 0.0, 0.0, 'raise ValueError(1)')"));
}

TEST_F(ScriptEvents, ExtendedCommandsOfTheBridge)
{
    EXPECT_EQ("1", eval("_t.ex(8, ('5.4rc1', '5.3'))"));
    EXPECT_EQ("1", eval("_t.ex(8, ('5.010', '5.9'))"));
    EXPECT_EQ("0", eval("_t.ex(8, ('5.4', '5.4.0'))"));
    EXPECT_EQ("-1", eval("_t.ex(8, ('5.4 beta 1', '5.4'))"));
    EXPECT_NE("", raised("_t.ex(8, (5.4, '5.4'))"));
    EXPECT_EQ("TypeError: Function is not a callbbable object", raised("_t.ex(7, (1, (), {}))"));
    EXPECT_EQ("TypeError: Director function is not a callbbable object", raised("_t.ex(2, (1, (), {}))"));
    EXPECT_EQ("TypeError: cluster mask must be an int or long", raised("_t.ex(5, 2**64)"));
    run("old = _t.ex(5, -1)\nnew = _t.ex(5, old)");
    EXPECT_EQ("18446744073709551615", eval("new"));
    EXPECT_EQ("None", eval("_t.ex(12, ())"));
}

TEST_F(ScriptEvents, PostedCallsRunOnTheFlushingThreadInOrder)
{
    run("def f(*a, **k):\n    calls.append((a, k, threading.get_ident() == main_ident))\n"
        "t = threading.Thread(target=lambda: _t.ex(7, (f, (1,), {'k': 2})))\nt.start()\nt.join()\n"
        "_t.ex(7, (f, [2], None))\n");
    EXPECT_EQ("[]", eval("calls"));
    engine().Update(0x200, 0.0);
    EXPECT_EQ("[((1,), {'k': 2}, True), ((2,), {}, True)]", eval("calls"));
    run("calls.clear()\n_t.ex(7, (f, (3,), {}))");
    QuvEventManager::get().flushPostedEvents(false);
    EXPECT_EQ("[((3,), {}, True)]", eval("calls")) << "a discarded call still runs once";
}

TEST_F(ScriptEvents, WaitsOnTheMainThreadWarnAndReturn)
{
    quvtest::NotifyCapture capture(osg::WARN);
    SendSignal(65);
    EXPECT_EQ("'A'", eval("_t.cmd(225, -1, 0, 0.0, 0.0, '')"));
    SendSignal(1000);
    EXPECT_EQ("'1000'", eval("_t.cmd(225, 7, 0, 0.0, 0.0, '')"));
    EXPECT_EQ("None", eval("_t.cmd(160, 1, 0, 0.0, 0.0, '')"));
    EXPECT_EQ(3, capture.countLine("** WARNING: Frame and signal waits work only in director functions"));
}

// Lets other threads run until the condition holds (at most about 30 s: a
// hang guard, which a loaded machine must never reach).
bool runUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 3000 && !condition(); ++i)
    {
        Py_BEGIN_ALLOW_THREADS std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Py_END_ALLOW_THREADS
    }
    return condition();
}

// Lets other threads run for the given milliseconds.
void runFor(int milliseconds)
{
    Py_BEGIN_ALLOW_THREADS std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    Py_END_ALLOW_THREADS
}

std::string mainValue(const char* name)
{
    PyObject* value = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name);
    return value ? PyUnicode_AsUTF8(PyRef(PyObject_Repr(value)).get()) : "<unset>";
}

TEST_F(ScriptEvents, DirectorsWaitForSignalsFramesAndTime)
{
    run("got = {}\n"
        "def waiter(key, name):\n    got['ready_' + name] = 1\n    got[name] = _t.cmd(225, key, 0, 0.0, 0.0, '')\n"
        "def frames():\n    _t.cmd(160, 3, 0, 0.0, 0.0, '')\n    got['frames'] = True\n"
        "_t.ex(2, (waiter, (ord('q'), 'q'), None))\n"
        "_t.ex(2, (waiter, (ord('w'), 'w'), {}))\n"
        "_t.ex(2, (frames, (), None))\n");
    ASSERT_TRUE(runUntil([] { return mainValue("got").find("'ready_w'") != std::string::npos
                                  && mainValue("got").find("'ready_q'") != std::string::npos; }));
    runFor(50); // lets the waiters reach their waits
    // Three quick signals: each waiter finds its own although all arrive
    // before either waiter runs again.
    SendSignal('a');
    SendSignal('w');
    SendSignal('q');
    EXPECT_TRUE(runUntil([] { return mainValue("got") .find("'q'") != std::string::npos; }));
    EXPECT_TRUE(runUntil([] { return mainValue("got").find("'w': 'w'") != std::string::npos; }));
    EXPECT_EQ(std::string::npos, mainValue("got").find("frames"));
    SignalFrame();
    SignalFrame();
    SignalFrame();
    EXPECT_TRUE(runUntil([] { return DirectorCount() == 0; }));
    EXPECT_NE(std::string::npos, mainValue("got").find("'frames': True"));
}

TEST_F(ScriptEvents, KillDirectorsAsksThenForcesThenGivesUp)
{
    run("state = {}\n"
        "def polite():\n    state['p'] = 1\n    _t.cmd(210, 0, 0, 60.0, 0.0, '')\n    state['polite'] = 'ended'\n"
        "def spinner():\n"
        "    state['s'] = 1\n"
        "    try:\n        while True:\n            n = 0\n"
        "    except Exception:\n        state['spinner'] = 'caught'\n"
        "    except BaseException as e:\n        state['spinner'] = str(e)\n        raise\n"
        "import threading\n"
        "release = threading.Event()\n"
        "def sleeper():\n    state['z'] = 1\n    release.wait()\n    state['sleeper'] = 'woke'\n"
        "for f in (polite, spinner, sleeper):\n    _t.ex(2, (f, (), None))\n");
    ASSERT_TRUE(runUntil([] { return eval("len(state)") == "3"; }));
    runFor(50);
    testing::internal::CaptureStderr();
    // The sleeper waits outside script code until the test releases it, so
    // it outlasts the kill however slowly the machine runs.
    bool allEnded = KillDirectors(0.1);
    std::string err = testing::internal::GetCapturedStderr();
    run("release.set()\n");
    EXPECT_FALSE(allEnded);
    EXPECT_NE(std::string::npos, err.find("** WARNING: Failed to kill all running director functions.\n"
                                          "            Quvane unable to exit cleanly.\n"));
    EXPECT_EQ("'ended'", eval("state.get('polite')"));
    EXPECT_EQ("'** WARNING: Director function killed by Quvane'", eval("state.get('spinner')"));
    // The sleeper raises once it comes back to script code.
    EXPECT_TRUE(runUntil([] { return DirectorCount() == 0; }));
    EXPECT_EQ("None", eval("state.get('sleeper')"));
    ResetDirectors();
}

} // namespace
