#include "bridge/PythonApi.h"

#include "bridge/InterpreterHost.h"

#include <marshal.h>

#include "bridge/BridgeState.h"
#include "bridge/Directors.h"
#include "bridge/PyRef.h"
#include "bridge/PyYieldImplementation.h"
#include "bridge/QuvCoreModule.h"
#include "bridge/QuvPython.h"
#include "bridge/ScriptInterrupt.h"
#include "bridge/ScriptObjects.h"
#include "bridge/events/PyEventCallback.h"
#include "bridge/events/ScriptEventClasses.h"
#include "core/EventHandler.h"
#include "core/Quv.h"
#include "core/QuvYieldManager.h"

#include <osg/ref_ptr>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#ifndef QUV_PYTHON_EXECUTABLE
#define QUV_PYTHON_EXECUTABLE "/usr/bin/python3.11"
#endif

namespace QuvPython {

namespace {

// Keeps the pre-swap and remove events flowing through the hub's callback
// even while no script handler listens to them.
class QuvDummyHandler : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override {}
};

osg::ref_ptr<QuvDummyHandler> g_dummyHandler;
bool g_threadsInitialized = false;

struct ProfileState
{
    int depth = 0;
    double totalStart = 0.0;
    double segmentStart = 0.0;
} g_profile;

PyObject* mainDictionary()
{
    PyObject* module = PyImport_AddModule("__main__"); // borrowed
    return module ? PyModule_GetDict(module) : nullptr;
}

// A str from UTF-8 bytes; invalid bytes round-trip through surrogateescape.
PyObject* decodePath(const std::string& text)
{
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
}

bool failed(PyStatus status)
{
    if (!PyStatus_Exception(status))
        return false;
    if (status.err_msg)
    {
        std::fprintf(stderr, "%s%s%s\n", status.func ? status.func : "", status.func ? ": " : "", status.err_msg);
        std::fflush(stderr);
    }
    return true;
}

bool preInitialize()
{
    PyPreConfig preConfig;
    PyPreConfig_InitPythonConfig(&preConfig);
    preConfig.utf8_mode = 1;
    preConfig.use_environment = 0;
    return !failed(Py_PreInitialize(&preConfig));
}

bool configure(PyConfig& config, unsigned flags)
{
    Quv* quv = engine();
    int optimize = quv ? quv->Option_GetInt("python.optimize", -1) : -1;
    if (optimize >= 0 && optimize <= 2)
        config.optimization_level = optimize;
    config.use_environment = 0;
    if (flags & FLAG_PUBLISHED)
        config.write_bytecode = 0;
    config.parse_argv = 0;
    config.buffered_stdio = 0;
    // Python computes its prefix from this program; naming Debian's own keeps
    // another Python 3.11 on the PATH from lending its library.
    if (failed(PyConfig_SetBytesString(&config, &config.program_name, QUV_PYTHON_EXECUTABLE)))
        return false;
    if (failed(PyWideStringList_Append(&config.warnoptions, L"default")))
        return false;
    if (failed(PyConfig_SetString(&config, &config.stdio_encoding, L"utf-8")))
        return false;
    std::vector<char*> argv;
    for (std::string& argument : bridge().argv)
        argv.push_back(&argument[0]);
    return !failed(PyConfig_SetBytesArgv(&config, static_cast<Py_ssize_t>(argv.size()), argv.data()));
}

bool startInterpreter(unsigned flags)
{
    if (!preInitialize())
        return false;
    if (PyImport_AppendInittab("_quvcore", &InitQuvCoreModule) < 0)
        return false;
    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    bool ok = configure(config, flags) && !failed(Py_InitializeFromConfig(&config));
    PyConfig_Clear(&config);
    return ok;
}

// Keeps the absolute sys.path entries under the installation or the
// interpreter's own library (sys.exec_prefix is "/usr" here, so the prefix of
// its folder would keep everything).
void prunePath(const std::string& installDirectory)
{
    PyObject* path = PySys_GetObject("path"); // borrowed
    PyObject* basePrefix = PySys_GetObject("base_prefix");
    if (!path || !PyList_Check(path) || !basePrefix || !PyUnicode_Check(basePrefix))
        return;
    const std::string library = std::string(PyUnicode_AsUTF8(basePrefix)) + "/lib";
    PyRef kept(PyList_New(0));
    for (Py_ssize_t i = 0; kept && i < PyList_GET_SIZE(path); ++i)
    {
        PyObject* entry = PyList_GET_ITEM(path, i);
        const char* text = PyUnicode_Check(entry) ? PyUnicode_AsUTF8(entry) : nullptr;
        if (!text)
        {
            PyErr_Clear();
            continue;
        }
        const std::string item(text);
        bool keep = item.empty() || item[0] != '/' || item.compare(0, installDirectory.size(), installDirectory) == 0 ||
                    item.compare(0, library.size(), library) == 0;
        if (keep)
            PyList_Append(kept.get(), entry);
    }
    if (kept)
        PyList_SetSlice(path, 0, PyList_GET_SIZE(path), kept.get());
}

// Wraps builtins.open so that every existing file opened for reading is
// recorded for publishing; failures of the recording are ignored.
const char* const kOpenHook = R"(
import builtins as _builtins, os as _os, sys as _sys
_quv_open = _builtins.open
def open(file, *args, **kwargs):
    f = _quv_open(file, *args, **kwargs)
    try:
        mode = args[0] if args else kwargs.get('mode', 'r')
        if not any(c in mode for c in 'wax') and _os.path.isfile(file):
            _sys.modules['quv'].res.addPublishFile(_os.path.abspath(file))
    except Exception:
        pass
    return f
_builtins.open = open
)";

bool runFixedText(const char* text)
{
    PyRef globals(PyDict_New());
    if (!globals || PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()) < 0)
        return false;
    PyRef result(PyRun_String(text, Py_file_input, globals.get(), globals.get()));
    if (!result)
        PrintError();
    return bool(result);
}

void setUpPath(const std::string& installDirectory)
{
    PyObject* path = PySys_GetObject("path"); // borrowed
    if (!path || !PyList_Check(path))
        return;
    PyRef modules(decodePath(installDirectory + "python"));
    if (modules)
        PyList_Insert(path, 0, modules.get());
    PyRef current(PyUnicode_FromString(""));
    if (current)
        PyList_Insert(path, 0, current.get());
}

// Imports the script-side modules and leaves them, with sys, visible to the script.
bool importScriptModules()
{
    PyObject* main = mainDictionary();
    for (const char* name : {"sys", "quv", "quvmat", "quvact"})
    {
        PyRef module(PyImport_ImportModule(name));
        if (!module)
        {
            PrintError();
            return false;
        }
        if (main)
            PyDict_SetItemString(main, name, module.get());
    }
    return true;
}

void setScriptName()
{
    PyObject* main = mainDictionary();
    PyRef path(decodePath(bridge().fullScriptPath));
    if (!main || !path)
        return;
    PyDict_SetItemString(main, "__file__", path.get());
    PyDict_SetItemString(main, "_script_name", path.get());
}

void startCameraModule(const std::string& entry)
{
    PyRef module(PyImport_ImportModule("quvcam"));
    PyObject* function = module ? PyDict_GetItemString(PyModule_GetDict(module.get()), entry.c_str()) : nullptr;
    if (!function)
    {
        PrintError();
        return;
    }
    PyRef result(PyObject_CallNoArgs(function));
    if (!result)
        PrintError();
}

void flushStream(const char* name)
{
    PyObject* stream = PySys_GetObject(name); // borrowed
    if (stream && stream != Py_None)
    {
        PyRef result(PyObject_CallMethod(stream, "flush", nullptr));
        if (!result)
            PyErr_Clear();
    }
}

void writeToStderr(PyObject* value)
{
    PyObject* stream = PySys_GetObject("stderr");
    if (stream && stream != Py_None && PyFile_WriteObject(value, stream, Py_PRINT_RAW) == 0)
        PyFile_WriteString("\n", stream);
    PyErr_Clear();
    flushStream("stderr");
}

bool readFile(const std::string& path, std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool isCompiledName(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".pyc" || extension == ".pyo";
}

// The code object of the file; null with the error set.
PyObject* loadCode(const std::string& path, PyObject* fileName)
{
    std::string bytes;
    errno = 0;
    if (!readFile(path, bytes))
        return PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, fileName);
    if (!isCompiledName(path))
        return Py_CompileStringObject(bytes.c_str(), fileName, Py_file_input, nullptr, -1);
    const long magic = PyImport_GetMagicNumber();
    std::uint32_t found = 0;
    if (bytes.size() >= 16)
        for (int i = 3; i >= 0; --i)
            found = (found << 8) | static_cast<unsigned char>(bytes[i]);
    if (bytes.size() < 16 || found != static_cast<std::uint32_t>(magic))
    {
        PyErr_Format(PyExc_RuntimeError, "Bad magic number in compiled script %R", fileName);
        return nullptr;
    }
    return PyMarshal_ReadObjectFromString(bytes.data() + 16, static_cast<Py_ssize_t>(bytes.size() - 16));
}

// The result of a run: the code's result (new reference) or null with the error pending.
int finishRun(PyObject* result, int& exitCode)
{
    if (result)
    {
        Py_DECREF(result);
        FlushOutput();
        return RUN_FINISHED;
    }
    if (!PyErr_Occurred())
        return RUN_ERROR;
    if (PyErr_ExceptionMatches(PyExc_SystemExit))
    {
        exitCode = SystemExitCode();
        return RUN_SYSTEM_EXIT;
    }
    PrintError();
    return RUN_ERROR;
}

} // namespace

bool InitPython(unsigned flags)
{
    ZeroHandlerCounters();
    InitEventClasses();
    if (!startInterpreter(flags))
        return false;
    StartInterrupts();
    ResetDirectors();
    QuvYieldManager::get().setYieldImplementation(new PyYieldImplementation);
    // The module exists from the start, as it did when it was made in place.
    PyRef quvcore(PyImport_ImportModule("_quvcore"));
    if (!quvcore)
    {
        PrintError();
        return false;
    }
    Quv* quv = engine();
    const std::string installDirectory = quv ? quv->Resource_GetQuvanePath() : std::string();
    if (flags & FLAG_PUBLISHED)
        prunePath(installDirectory);
    if ((flags & FLAG_CAPTURE) && !runFixedText(kOpenHook))
        return false;
    setUpPath(installDirectory);
    if (!importScriptModules())
        return false;
    setScriptName();
    CacheScriptObjects();
    if (quv)
    {
        const std::string camera = quv->Option_Get("quv.camera", nullptr);
        if (!camera.empty())
            startCameraModule(camera);
        g_dummyHandler = new QuvDummyHandler;
        quv->Event_Register(19, g_dummyHandler.get(), 0);
        quv->Event_Register(31, g_dummyHandler.get(), 0);
    }
    return true;
}

void AbandonPython()
{
    if (Quv* quv = engine(); quv && g_dummyHandler)
        quv->Event_Unregister(g_dummyHandler.get());
    g_dummyHandler = nullptr;
    StopInterrupts(false);
}

void FinalizePython()
{
    if (Quv* quv = engine(); quv && g_dummyHandler)
        quv->Event_Unregister(g_dummyHandler.get());
    g_dummyHandler = nullptr;
    StopInterrupts(true);
    Py_FinalizeEx();
    g_threadsInitialized = false;
}

int RunScriptFile(const std::string& path, int& exitCode, PyObject* dictionary)
{
    exitCode = 0;
    if (!dictionary)
        dictionary = mainDictionary();
    if (!dictionary)
        return RUN_ERROR;
    PyRef fileName(decodePath(path));
    if (!fileName)
        return finishRun(nullptr, exitCode);
    PyRef code(loadCode(path, fileName.get()));
    if (!code)
        return finishRun(nullptr, exitCode);
    return finishRun(PyEval_EvalCode(code.get(), dictionary, dictionary), exitCode);
}

int RunString(const char* text, int& exitCode, PyObject* dictionary)
{
    exitCode = 0;
    if (!dictionary)
        dictionary = mainDictionary();
    if (!dictionary)
        return RUN_ERROR;
    return finishRun(PyRun_String(text, Py_file_input, dictionary, dictionary), exitCode);
}

PyObject* EvalString(const char* text, bool singleStatement, PyObject* dictionary)
{
    if (!dictionary)
        dictionary = mainDictionary();
    if (!dictionary)
        return nullptr;
    PyObject* result = PyRun_String(text, singleStatement ? Py_single_input : Py_eval_input, dictionary, dictionary);
    if (!result)
        PrintError();
    return result;
}

int SystemExitCode()
{
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    PyRef typeRef(type), valueRef(value), tracebackRef(traceback);
    FlushOutput();
    PyRef code;
    if (value && PyExceptionInstance_Check(value))
        code.reset(PyObject_GetAttrString(value, "code"));
    else if (value)
        code = PyRef::borrow(value);
    PyErr_Clear();
    if (!code || code.get() == Py_None)
        return 0;
    if (PyLong_Check(code.get()))
    {
        int overflow = 0;
        long result = PyLong_AsLongAndOverflow(code.get(), &overflow);
        PyErr_Clear();
        return overflow ? -1 : static_cast<int>(result);
    }
    writeToStderr(code.get());
    return 1;
}

void PrintError()
{
    if (!PyErr_Occurred())
        return;
    if (PyErr_ExceptionMatches(PyExc_SystemExit))
    {
        // PyErr_Print would end the process here, finalising the interpreter
        // inside the engine and skipping the shutdown.
        const int code = SystemExitCode();
        BridgeState& state = bridge();
        if (!state.printedExit)
        {
            state.printedExit = true;
            state.printedExitCode = code;
        }
        quitEngine();
        return;
    }
    PyErr_PrintEx(0);
    FlushOutput();
}

void FlushOutput()
{
    if (Py_IsInitialized())
    {
        flushStream("stdout");
        flushStream("stderr");
    }
    std::fflush(stdout);
    std::fflush(stderr);
}

void InitThreads() { g_threadsInitialized = true; }

bool ThreadsInitialized() { return g_threadsInitialized; }

void ProfileScriptEnter()
{
    Quv* quv = engine();
    if (!quv || !quv->IsMainThread())
        return;
    const double now = quv->GetTick();
    if (g_profile.depth == 0)
        g_profile.totalStart = now;
    g_profile.segmentStart = now;
    ++g_profile.depth;
}

void ProfileScriptLeave()
{
    Quv* quv = engine();
    if (!quv || !quv->IsMainThread() || g_profile.depth <= 0)
        return;
    const double now = quv->GetTick();
    --g_profile.depth;
    quv->Profiler_AddScriptActualTime(now - g_profile.segmentStart);
    if (g_profile.depth == 0)
        quv->Profiler_AddScriptTotalTime(now - g_profile.totalStart);
}

void ProfileScriptPause()
{
    Quv* quv = engine();
    if (quv && quv->IsMainThread() && g_profile.depth > 0)
        quv->Profiler_AddScriptActualTime(quv->GetTick() - g_profile.segmentStart);
}

void ProfileScriptResume()
{
    Quv* quv = engine();
    if (quv && quv->IsMainThread() && g_profile.depth > 0)
        g_profile.segmentStart = quv->GetTick();
}

void SampleScriptMemory()
{
    if (Quv* quv = engine())
        quv->Profiler_SetScriptMemory(20);
}

} // namespace QuvPython
