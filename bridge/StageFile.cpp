#include "bridge/PythonApi.h"

#include "bridge/StageFile.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "bridge/PyRef.h"
#include "bridge/StageSteps.h"
#include "core/Quv.h"
#include "platform/xml/Markup.h"

namespace QuvPython {

namespace {

// Runs the steps in __main__'s dictionary; every member returns a new
// reference, or null with the script error set.
class StageStepRunner
{
public:
    StageStepRunner(PyObject* globals, PyObject* quvModule) : _globals(globals), _quv(quvModule) {}

    // False with the script error set when the step failed; an invalid name
    // is warned about and counts as done.
    bool run(const StageStep& step)
    {
        if (step.bind)
            return bind(step);
        PyRef result(call(step.call));
        if (!result)
            return false;
        return step.variable.empty() || PyDict_SetItemString(_globals, step.variable.c_str(), result.get()) == 0;
    }

private:
    bool bind(const StageStep& step)
    {
        PyRef name(PyUnicode_DecodeUTF8(step.name.data(), static_cast<Py_ssize_t>(step.name.size()), "strict"));
        if (!name || PyUnicode_IsIdentifier(name.get()) != 1 || isKeyword(name.get()))
        {
            PyErr_Clear();
            PySys_FormatStderr("** WARNING: Invalid stage name '%s'\n", step.name.c_str());
            return true;
        }
        PyRef value(variable(step.variable));
        return value && PyDict_SetItem(_globals, name.get(), value.get()) == 0;
    }

    static bool isKeyword(PyObject* name)
    {
        PyRef keyword(PyImport_ImportModule("keyword"));
        PyRef answer(keyword ? PyObject_CallMethod(keyword.get(), "iskeyword", "O", name) : nullptr);
        // A check that cannot run refuses the name.
        return !answer || PyObject_IsTrue(answer.get()) != 0;
    }

    PyObject* variable(const std::string& name)
    {
        PyObject* value = PyDict_GetItemString(_globals, name.c_str());
        if (!value)
        {
            PyErr_Format(PyExc_NameError, "name '%s' is not defined", name.c_str());
            return nullptr;
        }
        Py_INCREF(value);
        return value;
    }

    PyObject* call(const StageCall& call)
    {
        PyRef target(call.object == "quv" ? PyRef::borrow(_quv).release() : variable(call.object));
        std::string::size_type start = 0;
        while (target && start <= call.member.size())
        {
            const std::string::size_type dot = call.member.find('.', start);
            const std::string part = call.member.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            target.reset(PyObject_GetAttrString(target.get(), part.c_str()));
            start = dot == std::string::npos ? call.member.size() + 1 : dot + 1;
        }
        if (!target)
            return nullptr;
        PyRef arguments(PyTuple_New(static_cast<Py_ssize_t>(call.arguments.size())));
        if (!arguments)
            return nullptr;
        for (std::size_t i = 0; i < call.arguments.size(); ++i)
        {
            PyObject* value = object(call.arguments[i]);
            if (!value)
                return nullptr;
            PyTuple_SET_ITEM(arguments.get(), static_cast<Py_ssize_t>(i), value);
        }
        PyRef keywords;
        if (!call.keywords.empty())
        {
            keywords.reset(PyDict_New());
            if (!keywords)
                return nullptr;
            for (const auto& keyword : call.keywords)
            {
                PyRef value(object(keyword.second));
                if (!value || PyDict_SetItemString(keywords.get(), keyword.first.c_str(), value.get()) < 0)
                    return nullptr;
            }
        }
        return PyObject_Call(target.get(), arguments.get(), keywords.get());
    }

    PyObject* object(const StageValue& value)
    {
        switch (value.kind)
        {
        case StageValue::TEXT:
            return PyUnicode_DecodeUTF8(value.text.data(), static_cast<Py_ssize_t>(value.text.size()), "surrogateescape");
        case StageValue::FLOAT: return PyFloat_FromDouble(value.number);
        case StageValue::INT: return PyLong_FromLongLong(value.integer);
        case StageValue::QUV_NAME: return PyObject_GetAttrString(_quv, value.text.c_str());
        case StageValue::CALL: return value.call ? call(*value.call) : PyRef::borrow(Py_None).release();
        }
        Py_RETURN_NONE;
    }

    PyObject* _globals;
    PyObject* _quv;
};

} // namespace

void LoadStageFile(const std::string& fileName)
{
    quv::Markup document;
    if (!document.loadFile(fileName))
        return;
    if (Quv* capture = engine())
        capture->Resource_AddCaptureFile(fileName.c_str());
    const std::vector<StageStep> steps = ReadStageSteps(document);
    if (steps.empty())
        return;

    InterpreterLock lock;
    PyObject* main = PyImport_AddModule("__main__");
    PyRef quvModule(PyImport_ImportModule("quv"));
    if (!main || !quvModule)
    {
        PrintError();
        return;
    }
    StageStepRunner runner(PyModule_GetDict(main), quvModule.get());
    for (const StageStep& step : steps)
        if (!runner.run(step))
            PrintError();
}

} // namespace QuvPython
