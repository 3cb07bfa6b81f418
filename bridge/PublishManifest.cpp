#include "bridge/PythonApi.h"

#include "bridge/PublishManifest.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterLock.h"
#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "core/Quv.h"
#include "platform/Module.h"
#include "platform/TempFile.h"
#include "platform/xml/Markup.h"

#include <cstdlib>
#include <filesystem>
#include <list>
#include <vector>

namespace QuvPython {

namespace {

const char* const kManifestName = "__quvresources__.xml";

// The options that appear only when set, in the manifest's order after ICON.
struct TextOption
{
    const char* element;
    const char* option;
};
const TextOption kLeadingOptions[] = {
    {"LOAD_MESSAGE", "quv.publish.load_message"},
    {"LOAD_TITLE", "quv.publish.load_title"},
};
const TextOption kTrailingOptions[] = {
    {"PERSIST_FOLDER", "quv.publish.persist_folder"},
    {"PRODUCT_NAME", "quv.publish.product"},
    {"COMPANY_NAME", "quv.publish.company"},
    {"EXE_NAME", "quv.publish.process_name"},
};

void addTextOption(Quv& engine, quv::MarkupElement& options, const TextOption& entry)
{
    const std::string value = engine.Option_Get(entry.option, "");
    if (!value.empty())
        options.appendChild(entry.element).setText(value);
}

void addOptions(Quv& engine, quv::MarkupElement root)
{
    quv::MarkupElement options = root.appendChild("Options");
    const std::string icon = engine.Option_Get("quv.window.icon", "");
    const std::string iconPath = icon.empty() ? std::string() : engine.Resource_GetPath(icon.c_str());
    std::error_code error;
    const std::filesystem::path absoluteIcon =
        iconPath.empty() ? std::filesystem::path() : std::filesystem::absolute(iconPath, error);
    if (!iconPath.empty() && !error)
        options.appendChild("ICON").setText(absoluteIcon.lexically_normal().string());
    for (const TextOption& entry : kLeadingOptions)
        addTextOption(engine, options, entry);
    options.appendChild("PERSISTENT").setText(engine.Option_GetInt("quv.publish.persistent", 0) != 0 ? "1" : "0");
    for (const TextOption& entry : kTrailingOptions)
        addTextOption(engine, options, entry);
}

// A File element per entry of the list: bytes as they are, str as UTF-8;
// entries of other kinds (or str that is no UTF-8) are left out.
void addFiles(quv::MarkupElement files, PyObject* list, const char* type)
{
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i)
    {
        PyObject* item = PyList_GET_ITEM(list, i);
        std::string path;
        if (PyBytes_Check(item))
            path.assign(PyBytes_AS_STRING(item), static_cast<std::size_t>(PyBytes_GET_SIZE(item)));
        else if (PyUnicode_Check(item))
        {
            Py_ssize_t size = 0;
            const char* text = PyUnicode_AsUTF8AndSize(item, &size);
            if (!text)
            {
                PyErr_Clear();
                continue;
            }
            path.assign(text, static_cast<std::size_t>(size));
        }
        else
            continue;
        quv::MarkupElement file = files.appendChild("File");
        file.setText(path);
        file.setAttribute("type", type);
    }
}

// The result of quv._GetDependencies(captured, modules), when it is a tuple
// of three lists; null (no error pending) otherwise.
PyObject* dependencies(PyObject* captured, PyObject* modules)
{
    PyRef quvModule(PyImport_ImportModule("quv"));
    PyRef function(quvModule ? PyObject_GetAttrString(quvModule.get(), "_GetDependencies") : nullptr);
    PyRef result(function && PyCallable_Check(function.get())
                     ? PyObject_CallFunctionObjArgs(function.get(), captured, modules, nullptr)
                     : nullptr);
    PyErr_Clear();
    if (!result || !PyTuple_Check(result.get()) || PyTuple_GET_SIZE(result.get()) != 3)
        return nullptr;
    for (Py_ssize_t i = 0; i < 3; ++i)
        if (!PyList_Check(PyTuple_GET_ITEM(result.get(), i)))
            return nullptr;
    return result.release();
}

std::string manifestPath()
{
    const char* folder = std::getenv("TEMP");
    return folder && *folder ? std::string(folder) + "/" + kManifestName : std::string(kManifestName);
}

} // namespace

void WritePublishManifest(const std::string& scriptPath, unsigned)
{
    Quv* engine = QuvPython::engine();
    if (!engine || !bridge().interpreterRunning)
        return;
    std::list<std::string> capturedFiles;
    engine->Resource_GetCaptured(capturedFiles);
    capturedFiles.push_back(scriptPath);
    const std::vector<std::string> modulePaths = quv::platform::loadedModulePaths();

    InterpreterLock lock;
    PyRef captured(StringList(capturedFiles));
    PyRef modules(StringList(std::list<std::string>(modulePaths.begin(), modulePaths.end())));
    PyRef result(captured && modules ? dependencies(captured.get(), modules.get()) : nullptr);
    PyErr_Clear();
    if (!result)
        return;

    quv::Markup manifest;
    quv::MarkupElement root = manifest.appendRoot("QuvaneResource");
    root.setAttribute("script", scriptPath);
    addOptions(*engine, root);
    quv::MarkupElement files = root.appendChild("Files");
    addFiles(files, PyTuple_GET_ITEM(result.get(), 0), "0");
    addFiles(files, PyTuple_GET_ITEM(result.get(), 2), "1");
    addFiles(files, PyTuple_GET_ITEM(result.get(), 1), "2");
    quv::platform::replaceFile(manifestPath(), manifest.text());
}

} // namespace QuvPython
