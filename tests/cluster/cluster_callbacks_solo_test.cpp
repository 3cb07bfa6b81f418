// The master's script callbacks for events on its clients: which client's
// event reaches which callable, what the callable receives for each event a
// client forwards, and how the stored callables are held and let go. Runs a
// real interpreter with a small script side of its own.

#include "bridge/PythonApi.h"

#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "cluster/PyClusterHandler.h"
#include "core/EventIds.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using QuvPython::PyRef;

const char* const kScriptSide = R"(
import sys, types, io, weakref, _t
quv = types.ModuleType('quv')
sys.modules['quv'] = quv
class QuvNode:
    def __init__(self, id):
        self.id = id
    @classmethod
    def _GetObject(cls, id):
        return cls(id)
    def __repr__(self):
        return 'QuvNode(%d)' % self.id
class Event: pass
quv.QuvNode = QuvNode
quv.Event = Event
calls = []
def describe(value):
    if isinstance(value, Event):
        return '{' + ', '.join('%s=%r' % item for item in sorted(vars(value).items())) + '}'
    return repr(value)
def record(*args):
    calls.append(' '.join(describe(a) for a in args) + ' @%x' % _t.source())
)";

PyClusterHandler* g_handler = nullptr;

// _t.source(): the handler's event-source mask while a callback runs.
PyObject* source(PyObject*, PyObject*) { return PyLong_FromUnsignedLongLong(g_handler->eventSourceMask()); }

// _t.store(event_id, mask, callable_or_None)
PyObject* store(PyObject*, PyObject* args)
{
    int eventId = 0;
    unsigned long long mask = 0;
    PyObject* callable = nullptr;
    if (!PyArg_ParseTuple(args, "iKO", &eventId, &mask, &callable))
        return nullptr;
    g_handler->setCallback(eventId, mask, callable == Py_None ? nullptr : callable);
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {{"source", &source, METH_NOARGS, nullptr},
                           {"store", &store, METH_VARARGS, nullptr},
                           {nullptr, nullptr, 0, nullptr}};
PyModuleDef g_module = {PyModuleDef_HEAD_INIT, "_t", nullptr, -1, g_methods, nullptr, nullptr, nullptr, nullptr};
PyObject* initTestModule() { return PyModule_Create(&g_module); }

class InterpreterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        PyImport_AppendInittab("_t", &initTestModule);
        Py_InitializeEx(0);
        ASSERT_EQ(0, PyRun_SimpleString(kScriptSide));
        QuvPython::CacheScriptObjects();
    }
    void TearDown() override
    {
        QuvPython::ReleaseScriptObjects();
        Py_FinalizeEx();
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new InterpreterEnvironment);

void run(const std::string& text) { ASSERT_EQ(0, PyRun_SimpleString(text.c_str())) << text; }

PyObject* mainGlobal(const char* name) { return PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name); }

// The value of a __main__ expression as its str.
std::string eval(const std::string& expression)
{
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyRef result(PyRun_String(expression.c_str(), Py_eval_input, globals, globals));
    if (!result)
    {
        PyErr_Print();
        return "<error>";
    }
    PyRef text(PyObject_Str(result.get()));
    return PyUnicode_AsUTF8(text.get());
}

// The descriptions record() took since the last call.
std::vector<std::string> takeCalls()
{
    std::vector<std::string> calls;
    PyObject* list = mainGlobal("calls");
    for (Py_ssize_t i = 0; i < PyList_Size(list); ++i)
        calls.push_back(PyUnicode_AsUTF8(PyList_GetItem(list, i)));
    PyList_SetSlice(list, 0, PyList_Size(list), nullptr);
    return calls;
}

QuvClusterClientMessage eventFrom(unsigned clientIndex, int eventId)
{
    QuvClusterClientMessage message;
    message.clientIndex = clientIndex;
    message.kind = QuvClusterClientMessage::KIND_EVENT;
    message.eventId = static_cast<std::uint32_t>(eventId);
    return message;
}

class ClusterCallbacks : public ::testing::Test
{
protected:
    ClusterCallbacks() : handler(new PyClusterHandler([](const QuvCommandRecord&, std::uint64_t) {}, 8))
    {
        g_handler = handler.get();
        takeCalls();
    }
    ~ClusterCallbacks() override { g_handler = nullptr; }

    void deliver(const QuvClusterClientMessage& message, const std::string& payload = std::string())
    {
        handler->handleClientMessage(message, payload.c_str(), payload.size());
    }

    osg::ref_ptr<PyClusterHandler> handler;
};

TEST_F(ClusterCallbacks, ACallbackRunsOnlyForTheClientsItWasStoredFor)
{
    run("_t.store(0, 0x10, record)"); // client 3 only
    QuvClusterClientMessage key = eventFrom(4, KEYDOWN_EVENT);
    key.values[0] = 'a';
    deliver(key);
    EXPECT_TRUE(takeCalls().empty()) << "client 4's key reached client 3's callback";
    key.clientIndex = 3;
    deliver(key);
    EXPECT_EQ(std::vector<std::string>{"'a' @10"}, takeCalls()) << "the source mask names client 3 inside";
    EXPECT_EQ(1u, handler->eventSourceMask());

    deliver(eventFrom(3, KEYUP_EVENT));
    EXPECT_TRUE(takeCalls().empty()) << "another event of the same client";

    run("_t.store(0, 0x10, None)");
    deliver(key);
    EXPECT_TRUE(takeCalls().empty()) << "a cleared callback";

    run("_t.store(0, 0xFFFFFFFFFFFFFFFF, record)"); // the master's bit and clients past the count change nothing
    for (unsigned client : {0u, 7u, 8u})
    {
        key.clientIndex = client;
        deliver(key);
    }
    EXPECT_EQ((std::vector<std::string>{"'a' @2", "'a' @100"}), takeCalls());

    run("_t.store(39, 0x10, record)");
    deliver(eventFrom(3, 39));
    EXPECT_TRUE(takeCalls().empty()) << "event ids end at 38";
}

TEST_F(ClusterCallbacks, EachForwardedEventGivesTheArgumentsOfItsLocalDelivery)
{
    struct Case
    {
        int eventId;
        std::int32_t values[3];
        float reals[4];
        std::string payload;
        const char* expected; // null: the callable is not called
    };
    const Case cases[] = {
        {KEYDOWN_EVENT, {'a'}, {}, "", "'a'"},
        {KEYUP_EVENT, {300}, {}, "", "'300'"},
        {MOUSEDOWN_EVENT, {1}, {}, "", "1"},
        {MOUSEUP_EVENT, {3}, {}, "", "3"},
        {MOUSEWHEEL_EVENT, {}, {-1.5f}, "", "-1.5"},
        {BUTTON_EVENT, {5, 1}, {}, "", "QuvNode(5) 1"},
        {SLIDER_EVENT, {5}, {0.25f}, "", "QuvNode(5) 0.25"},
        {TEXTBOX_EVENT, {6, 13}, {}, "old\x1fnew", "{key='\\r', newText='new', object=QuvNode(6), oldText='old'}"},
        {TEXTBOX_EVENT, {6, 13}, {}, "\x1f", "{key='\\r', newText='', object=QuvNode(6), oldText=''}"},
        {TEXTBOX_EVENT, {6, 13}, {}, "no separator", nullptr},
        {TEXTBOX_EVENT, {6, 13}, {}, "", nullptr},
        {TEXTBOX_EVENT, {6, 13}, {}, "a\x1f" "b\x1f" "c", nullptr},
        {LIST_EVENT, {7, 1, 2}, {}, "", "{newSel=2, object=QuvNode(7), oldSel=1}"},
        {WINDOW_SIZE_EVENT, {640, 480}, {}, "", "{height=480, width=640}"},
        {MOUSE_MOVE_EVENT, {}, {0.5f, 0.25f, -3.0f, 4.0f}, "", "{dx=-3, dy=4, x=0.5, y=0.25}"},
        {DOUBLE_CLICK_EVENT, {2}, {}, "", "{button=2}"},
        {KEY_CHAR_EVENT, {0xA9C3}, {2.5f}, "", "{char='\xC3\xA9', time=2.5}"},
        // All four bytes, no NUL: a character the client's three bytes cannot carry still decodes.
        {KEY_CHAR_EVENT, {static_cast<std::int32_t>(0x80989FF0u)}, {1.0f}, "", "{char='\xF0\x9F\x98\x80', time=1.0}"},
        {KEY_CHAR_EVENT, {0x61FF}, {1.0f}, "", "{char='\xEF\xBF\xBD" "a', time=1.0}"},
        {KEY_CHAR_EVENT, {static_cast<std::int32_t>(0xFFFFFFFFu)}, {1.0f}, "",
         "{char='\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD', time=1.0}"},
        {PATH_EVENT, {1}, {}, "", nullptr},
        {TIMER_EVENT, {1}, {}, "", nullptr},
    };
    for (const Case& c : cases)
    {
        run("_t.store(" + std::to_string(c.eventId) + ", 2, record)");
        QuvClusterClientMessage message = eventFrom(0, c.eventId);
        for (int i = 0; i < 3; ++i)
            message.values[i] = c.values[i];
        for (int i = 0; i < 4; ++i)
            message.reals[i] = c.reals[i];
        deliver(message, c.payload);
        const std::vector<std::string> expected =
            c.expected ? std::vector<std::string>{std::string(c.expected) + " @2"} : std::vector<std::string>{};
        EXPECT_EQ(expected, takeCalls()) << "event " << c.eventId << " payload '" << c.payload << "'";
        EXPECT_FALSE(PyErr_Occurred());
    }
}

TEST_F(ClusterCallbacks, AScriptErrorIsPrintedAndTheNextEventStillArrives)
{
    run("_saved_stderr = sys.stderr\nsys.stderr = io.StringIO()\n"
        "def failing(key):\n    record(key)\n    1 / 0\n"
        "_t.store(0, 2, failing)");
    QuvClusterClientMessage key = eventFrom(0, KEYDOWN_EVENT);
    key.values[0] = 'x';
    deliver(key);
    deliver(key);
    const std::string printed = eval("sys.stderr.getvalue()");
    run("sys.stderr = _saved_stderr");
    EXPECT_EQ((std::vector<std::string>{"'x' @2", "'x' @2"}), takeCalls());
    EXPECT_NE(std::string::npos, printed.find("ZeroDivisionError")) << printed;
    EXPECT_FALSE(PyErr_Occurred());
    EXPECT_EQ(1u, handler->eventSourceMask());
}

TEST_F(ClusterCallbacks, StoredCallablesAreHeldUntilReplacedClearedOrTheHandlerGoes)
{
    run("class Callable:\n    def __call__(self, *args): record(*args)\n"
        "def stored():\n    c = Callable()\n    return weakref.ref(c), c\n");
    // Replaced.
    run("_ref, _c = stored()\n_t.store(0, 6, _c)\ndel _c");
    EXPECT_EQ("True", eval("_ref() is not None"));
    run("_t.store(0, 2, record)");
    EXPECT_EQ("True", eval("_ref() is not None")) << "client 1 still holds it";
    run("_t.store(0, 4, None)");
    EXPECT_EQ("True", eval("_ref() is None"));
    // Cleared.
    run("_ref, _c = stored()\n_t.store(17, 0x1FE, _c)\ndel _c");
    handler->clearCallbacks();
    EXPECT_EQ("True", eval("_ref() is None"));
    // With the handler.
    run("_ref, _c = stored()\n_t.store(32, 2, _c)\ndel _c");
    handler = nullptr;
    EXPECT_EQ("True", eval("_ref() is None"));
}

TEST_F(ClusterCallbacks, ACallbackMayReplaceItselfWhileItRuns)
{
    run("def once(key):\n    _t.store(0, 2, None)\n    record(key)\n"
        "_t.store(0, 2, once)\ndel once");
    QuvClusterClientMessage key = eventFrom(0, KEYDOWN_EVENT);
    key.values[0] = 'q';
    deliver(key);
    deliver(key);
    EXPECT_EQ(std::vector<std::string>{"'q' @2"}, takeCalls());
}

} // namespace
