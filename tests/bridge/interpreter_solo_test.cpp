// The yield bracket and the dispatchers against a real interpreter, started
// once for this program without the rest of the bridge.

#include "bridge/PythonApi.h"

#include "bridge/CommandTable.h"
#include "bridge/ExtensionData.h"
#include "bridge/PyRef.h"
#include "bridge/PyYieldImplementation.h"
#include "core/Data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace QuvPython;

std::atomic<bool> g_marked{false};

PyObject* mark(PyObject*, PyObject*)
{
    g_marked = true;
    Py_RETURN_NONE;
}

PyMethodDef g_markMethods[] = {{"mark", &mark, METH_NOARGS, nullptr}, {nullptr, nullptr, 0, nullptr}};
PyModuleDef g_markModule = {PyModuleDef_HEAD_INIT, "_mark", nullptr, -1, g_markMethods,
                            nullptr, nullptr, nullptr, nullptr};
PyObject* initMark() { return PyModule_Create(&g_markModule); }

class InterpreterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        PyImport_AppendInittab("_mark", &initMark);
        Py_InitializeEx(0);
    }
    void TearDown() override { Py_FinalizeEx(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new InterpreterEnvironment);

bool waitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; !flag && i < 500; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return flag;
}

TEST(PyYield, NestedBracketsReleaseOnceAndRetakeAtTheOuterEnd)
{
    PyYieldImplementation yield;
    ASSERT_TRUE(PyGILState_Check());
    yield.beginYield();
    EXPECT_FALSE(PyGILState_Check());
    yield.beginYield();
    EXPECT_EQ(2, PyYieldImplementation::depth());
    yield.endYield();
    EXPECT_FALSE(PyGILState_Check()) << "an inner end took the lock back";
    yield.endYield();
    EXPECT_TRUE(PyGILState_Check());
    EXPECT_EQ(0, PyYieldImplementation::depth());
    yield.endYield(); // an end without a begin does nothing
    EXPECT_TRUE(PyGILState_Check());
}

TEST(PyYield, AThreadThatNeverRanScriptCodeChangesNothing)
{
    PyYieldImplementation yield;
    bool heldThere = true;
    int depthInside = -1;
    std::thread engineThread([&] {
        yield.beginYield();
        heldThere = PyGILState_Check();
        depthInside = PyYieldImplementation::depth();
        yield.endYield();
    });
    engineThread.join();
    EXPECT_FALSE(heldThere);
    EXPECT_EQ(1, depthInside);
    EXPECT_TRUE(PyGILState_Check());
    EXPECT_EQ(0, PyYieldImplementation::depth());
}

TEST(PyYield, AScriptThreadRunsWhileTheMainThreadIsInsideABracket)
{
    g_marked = false;
    ASSERT_EQ(0, PyRun_SimpleString("import threading, _mark\n"
                                    "_marker = threading.Thread(target=_mark.mark)\n"
                                    "_marker.start()\n"));
    PyYieldImplementation yield;
    yield.beginYield();
    const bool ranInside = waitFor(g_marked);
    yield.endYield();
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(0, PyRun_SimpleString("_marker.join()\n"));
}

// Counts the calls of slot 2 and answers None.
int g_calls = 0;
PyObject* countingHandler(const QuvCommandRecord&)
{
    ++g_calls;
    Py_RETURN_NONE;
}

class Dispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildCommandTable();
        SetCommandHandler(2, &countingHandler);
        SetCommandHandler(63, &countingHandler);
        g_calls = 0;
    }
    void TearDown() override { SetClusterMask(~std::uint64_t(0)); }

    // The raised error as "Type: text"; "" when the call succeeded.
    static std::string raised(PyObject* result)
    {
        PyRef kept(result);
        if (result)
            return "";
        PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        PyErr_NormalizeException(&type, &value, &traceback);
        PyRef t(type), v(value), tb(traceback);
        PyRef text(PyObject_Str(value));
        return std::string(reinterpret_cast<PyTypeObject*>(type)->tp_name) + ": " + PyUnicode_AsUTF8(text.get());
    }

    static QuvCommandRecord record(int command)
    {
        QuvCommandRecord r;
        r.command = command;
        r.message = "";
        return r;
    }
};

TEST_F(Dispatch, NumbersOutsideTheTableAndUnbuiltSlotsRaise)
{
    // Every family is built; a slot given the handler of an unbuilt one stands for it.
    SetCommandHandler(278, &RaiseNotBuilt);
    for (Dispatcher dispatcher : {&DispatchCommand, &DispatchClusterCommand})
    {
        EXPECT_EQ("ValueError: Invalid command ID", raised(dispatcher(record(406))));
        EXPECT_EQ("ValueError: Invalid command ID", raised(dispatcher(record(-1))));
        EXPECT_EQ("NotImplementedError: command 278 is not built yet", raised(dispatcher(record(278))));
    }
}

TEST_F(Dispatch, TheClusterDispatcherRunsHereOnlyForTheMasterOrMasterFlaggedCommands)
{
    SetClusterMask(1);
    EXPECT_EQ("", raised(DispatchClusterCommand(record(2))));
    EXPECT_EQ(1, g_calls);
    SetClusterMask(6); // clients only
    EXPECT_EQ("", raised(DispatchClusterCommand(record(2))));
    EXPECT_EQ(1, g_calls) << "a command for the clients only ran on the master";
    EXPECT_EQ("", raised(DispatchClusterCommand(record(63))));
    EXPECT_EQ(2, g_calls) << "quit has the master flag";
}

TEST_F(Dispatch, TheCurrentDispatcherIsThePlainOneUnlessSet)
{
    EXPECT_EQ(&DispatchCommand, CurrentDispatcher());
    SetDispatcher(&DispatchClusterCommand);
    EXPECT_EQ(&DispatchClusterCommand, CurrentDispatcher());
    SetDispatcher(nullptr);
    EXPECT_EQ(&DispatchCommand, CurrentDispatcher());
}

TEST(ExtensionData, CarriesTheRecordFieldsAndKeepsKeysTheCallerSet)
{
    QuvCommandRecord r;
    r.param1 = 7;
    r.param2 = -3;
    r.message = "abc";
    r.messageSize = 3;
    r.x = 1.5f;
    r.y = 2.5f;
    r.z = 3.5f;
    r.q = 4.5f;
    quv::Data data;
    data.setValue("x", 9.0); // a double: the caller's entry stays
    FillExtensionData(data, r);
    EXPECT_EQ(-3, data.getValueOr("command", 0));
    EXPECT_EQ(r.message, data.getValueOr<const char*>("message", nullptr));
    EXPECT_EQ(3, data.getValueOr("message_size", 0));
    EXPECT_EQ(9.0, data.getValueOr("x", 0.0));
    EXPECT_EQ(2.5f, data.getValueOr("y", 0.0f));
    EXPECT_EQ(3.5f, data.getValueOr("z", 0.0f));
    EXPECT_EQ(4.5f, data.getValueOr("w", 0.0f));
    EXPECT_EQ(7u, data.values.size());
}

TEST(ExtensionData, TheReturnValueIsHandedOverOnceAndNoneWithoutOne)
{
    quv::Data data;
    PyRef none(ReturnValueOf(data));
    EXPECT_EQ(Py_None, none.get());

    PyObject* text = PyUnicode_FromString("from the callee");
    const Py_ssize_t before = Py_REFCNT(text);
    Py_INCREF(text); // the callee's reference, handed over through the record
    data.setValue("PythonReturnValue", text);
    PyRef returned(ReturnValueOf(data));
    EXPECT_EQ(text, returned.get());
    EXPECT_EQ(before + 1, Py_REFCNT(text)) << "the callee's reference was not passed on as it is";
    EXPECT_FALSE(data.hasValue("PythonReturnValue"));
    PyRef again(ReturnValueOf(data));
    EXPECT_EQ(Py_None, again.get());
    returned.reset();
    EXPECT_EQ(before, Py_REFCNT(text));
    Py_DECREF(text);

    data.setValue("PythonReturnValue", static_cast<PyObject*>(nullptr));
    PyRef nullValue(ReturnValueOf(data));
    EXPECT_EQ(Py_None, nullValue.get());
    data.setValue("PythonReturnValue", 5); // not a script object
    PyRef wrongType(ReturnValueOf(data));
    EXPECT_EQ(Py_None, wrongType.get());
}

} // namespace
