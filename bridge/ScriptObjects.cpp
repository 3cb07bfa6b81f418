#include "bridge/PythonApi.h"

#include "bridge/ScriptObjects.h"

#include "bridge/Directors.h"
#include "bridge/InterpreterHost.h"
#include "bridge/PyRef.h"
#include "core/Event.h"
#include "core/Linkable.h"
#include "core/QuvRenderStats.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvNodeStats.h"

#include <utility>

namespace QuvPython {

namespace {

struct CachedObjects
{
    PyRef nodeFactory;
    PyRef viewFactory;
    PyRef jointFactory;
    PyRef audioFactory;
    PyRef extensionSensorFactory;
    PyRef packetDecoder;
    PyRef eventClass;
    PyRef cameraHandlerClass;
    PyRef intersectClass;
    PyRef emptyTuple;
};

CachedObjects& cache()
{
    // Emptied by ReleaseScriptObjects before the interpreter ends.
    static CachedObjects objects;
    return objects;
}

// Module quv when it was imported; null otherwise (no error set).
PyObject* quvModule()
{
    PyObject* modules = PyImport_GetModuleDict();
    return modules ? PyDict_GetItemString(modules, "quv") : nullptr;
}

// quv.<name>, or quv.<name>.<member> when member is given; null without an error.
PyRef quvAttribute(const char* name, const char* member = nullptr)
{
    PyObject* module = quvModule();
    if (!module)
        return PyRef();
    PyRef object(PyObject_GetAttrString(module, name));
    if (object && member)
        object.reset(PyObject_GetAttrString(object.get(), member));
    if (!object)
        PyErr_Clear();
    return object;
}

// Calls a cached factory, or the fallback (quv.<name> or quv.<name>.<member>) with the id.
PyObject* factoryObject(const PyRef& factory, int id, const char* name, const char* member)
{
    PyRef callable = factory ? PyRef::borrow(factory.get()) : quvAttribute(name, member);
    if (!callable)
        return nullptr;
    PyObject* result = CallWithInt(callable.get(), id);
    if (!result)
        PrintError();
    return result;
}

PyObject* stringOrEmpty(const std::string& text)
{
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
}

} // namespace

void CacheScriptObjects()
{
    ReleaseScriptObjects();
    CachedObjects& c = cache();
    c.nodeFactory = quvAttribute("QuvNode", "_GetObject");
    c.viewFactory = quvAttribute("QuvView", "_GetObject");
    c.jointFactory = quvAttribute("_GetJoint");
    c.audioFactory = quvAttribute("QuvAudio", "_GetObject");
    c.extensionSensorFactory = quvAttribute("QuvExtensionSensor", "_GetObject");
    c.packetDecoder = quvAttribute("_decodeNetworkPacket");
    c.eventClass = quvAttribute("Event");
    c.cameraHandlerClass = quvAttribute("CameraHandler");
    c.intersectClass = quvAttribute("Intersect");
    c.emptyTuple.reset(PyTuple_New(0));
}

void ReleaseScriptObjects()
{
    CachedObjects& c = cache();
    for (PyRef* object : {&c.nodeFactory, &c.viewFactory, &c.jointFactory, &c.audioFactory,
                          &c.extensionSensorFactory, &c.packetDecoder, &c.eventClass, &c.cameraHandlerClass,
                          &c.intersectClass, &c.emptyTuple})
        object->reset();
    ReleaseDirectorObjects();
}

PyObject* NodeObject(int id) { return factoryObject(cache().nodeFactory, id, "QuvNode", nullptr); }

PyObject* ViewObject(int id) { return factoryObject(cache().viewFactory, id, "QuvView", nullptr); }

PyObject* JointObject(int id) { return factoryObject(cache().jointFactory, id, "QuvPhysicsJoint", nullptr); }

PyObject* AudioObject(int id) { return factoryObject(cache().audioFactory, id, "QuvAudio", "_GetObject"); }

PyObject* ExtensionSensorObject(int id)
{
    return factoryObject(cache().extensionSensorFactory, id, "QuvExtensionSensor", nullptr);
}

const char* ObjectTypeName(int objectType)
{
    static const std::pair<int, const char*> names[] = {
        {1, "QuvNode"},           {2, "QuvView"},           {3, "QuvWindow"},          {4, "QuvScene"},
        {5, "QuvAudio"},          {6, "QuvAnimationPath"},  {7, "QuvControlPoint"},    {8, "QuvShader"},
        {9, "QuvUniform"},        {10, "QuvNetwork"},       {11, "QuvMailbox"},        {12, "QuvLink"},
        {13, "QuvExtensionSensor"}, {14, "QuvExtensionObject"}, {15, "QuvTexture"},     {16, "QuvSound3D"},
        {17, "QuvResourceContext"}, {18, "QuvCustomLinkable"}, {20, "QuvExtension"},    {25, "QuvEffect"},
        {26, "QuvEffectComposer"}, {27, "QuvSoundMixer"},   {1000, "EventClass"}};
    for (const auto& entry : names)
        if (entry.first == objectType)
            return entry.second;
    return nullptr;
}

PyObject* ScriptObject(int id, int objectType)
{
    const char* name = ObjectTypeName(objectType);
    PyRef factory = name ? quvAttribute(name, "_GetObject") : PyRef();
    if (!factory)
        return nullptr;
    PyObject* result = CallWithInt(factory.get(), id);
    if (!result)
        PrintError();
    return result;
}

void RemoveScriptObject(int id, int objectType)
{
    const char* name = ObjectTypeName(objectType);
    PyRef remove = name ? quvAttribute(name, "_RemoveObject") : PyRef();
    if (!remove)
        return;
    PyRef result(CallWithInt(remove.get(), id));
    if (!result)
        PrintError();
}

PyObject* ChildClass(int kind) { return quvAttribute(kind == 15 ? "QuvLight" : "QuvChild").release(); }

PyObject* NewEventObject()
{
    if (!cache().eventClass)
        return nullptr;
    PyObject* result = PyObject_Call(cache().eventClass.get(), EmptyTuple(), nullptr);
    if (!result)
        PrintError();
    return result;
}

void ClearObjectDict(PyObject* object)
{
    PyRef dict(PyObject_GetAttrString(object, "__dict__"));
    if (dict && PyDict_Check(dict.get()))
        PyDict_Clear(dict.get());
    else
        PyErr_Clear();
}

void SetAttrSteal(PyObject* object, const char* name, PyObject* value)
{
    if (value && PyObject_SetAttrString(object, name, value) < 0)
        PrintError();
    Py_XDECREF(value);
}

PyObject* SingleTuple(PyObject* value)
{
    if (!value)
        return nullptr;
    PyObject* tuple = PyTuple_Pack(1, value);
    Py_DECREF(value);
    return tuple;
}

PyObject* CallWithInt(PyObject* callable, int value)
{
    PyRef argument(PyLong_FromLong(value));
    if (!argument)
        return nullptr;
    return PyObject_CallOneArg(callable, argument.get());
}

PyObject* EmptyTuple()
{
    if (!cache().emptyTuple)
        cache().emptyTuple.reset(PyTuple_New(0));
    return cache().emptyTuple.get();
}

PyObject* FloatList(const float* values, int count)
{
    PyObject* list = PyList_New(count > 0 ? count : 0);
    for (int i = 0; list && i < count; ++i)
        PyList_SET_ITEM(list, i, PyFloat_FromDouble(values[i]));
    return list;
}

PyObject* IntList(const int* values, int count)
{
    PyObject* list = PyList_New(count > 0 ? count : 0);
    for (int i = 0; list && i < count; ++i)
        PyList_SET_ITEM(list, i, PyLong_FromLong(values[i]));
    return list;
}

PyObject* BoolList(const unsigned char* values, int count)
{
    PyObject* list = PyList_New(count > 0 ? count : 0);
    for (int i = 0; list && i < count; ++i)
        PyList_SET_ITEM(list, i, PyBool_FromLong(values[i] != 0));
    return list;
}

PyObject* BoolObject(bool value) { return PyBool_FromLong(value); }

PyObject* StringObject(const char* text) { return stringOrEmpty(text ? std::string(text) : std::string()); }

PyObject* SplitToList(const char* bytes, int count, char separator)
{
    PyRef list(PyList_New(0));
    if (!list || count <= 0 || !bytes)
        return list.release();
    int start = 0;
    for (int i = 0; i <= count; ++i)
    {
        if (i < count && bytes[i] != separator)
            continue;
        PyRef piece(stringOrEmpty(std::string(bytes + start, bytes + i)));
        if (!piece || PyList_Append(list.get(), piece.get()) < 0)
            return nullptr;
        start = i + 1;
    }
    return list.release();
}

PyObject* KeyObject(int code)
{
    if (code >= 0 && code < 256)
        return PyUnicode_FromOrdinal(code);
    return PyUnicode_FromFormat("%d", code);
}

PyObject* CharacterObject(int key)
{
    char bytes[4];
    Py_ssize_t count = 0;
    const unsigned value = static_cast<unsigned>(key);
    for (int i = 0; i < 4; ++i)
    {
        const char byte = static_cast<char>((value >> (8 * i)) & 0xFFu);
        if (byte == 0)
            break;
        bytes[count++] = byte;
    }
    // A malformed character must not raise inside a delivery.
    return PyUnicode_DecodeUTF8(bytes, count, "replace");
}

PyObject* StringList(const std::list<std::string>& texts)
{
    PyRef list(PyList_New(0));
    for (const std::string& text : texts)
    {
        PyRef item(stringOrEmpty(text));
        if (!list || !item || PyList_Append(list.get(), item.get()) < 0)
            return nullptr;
    }
    return list.release();
}

PyObject* IdList(const std::list<int>& ids)
{
    PyRef list(PyList_New(0));
    for (int id : ids)
    {
        PyRef item(PyLong_FromLong(id));
        if (!list || !item || PyList_Append(list.get(), item.get()) < 0)
            return nullptr;
    }
    return list.release();
}

PyObject* NodeObjectList(const std::list<int>& ids)
{
    PyRef list(PyList_New(0));
    for (int id : ids)
    {
        PyRef item(NodeObject(id));
        if (!list || !item || PyList_Append(list.get(), item.get()) < 0)
            return nullptr;
    }
    return list.release();
}

PyObject* IntersectObject(const QuvIntersectInfo& hit)
{
    if (!cache().intersectClass)
        return nullptr;
    PyRef node(NodeObject(hit.nodeId));
    if (!node)
        node = PyRef::borrow(Py_None);
    PyRef path(NodeObjectList(hit.nodeIds));
    PyRef names(hit.namePath.empty()
                    ? PyList_New(0)
                    : SplitToList(hit.namePath.data(), static_cast<int>(hit.namePath.size()), '\x1f'));
    PyRef name(stringOrEmpty(hit.name));
    if (!path || !names || !name)
    {
        PrintError();
        return nullptr;
    }
    PyObject* result = PyObject_CallFunction(cache().intersectClass.get(), "NNNOOOO", BoolObject(hit.valid),
                                             FloatList(hit.point, 3), FloatList(hit.normal, 3), node.get(),
                                             name.get(), path.get(), names.get());
    if (!result)
        PrintError();
    return result;
}

PyObject* LinkableRefTuple(const quv::Linkable* linkable)
{
    if (!linkable)
        return Py_BuildValue("(ii)", -1, -1);
    return Py_BuildValue("(ii)", linkable->GetID(), linkable->getLinkableType());
}

PyObject* NodeStatsTuple(const QuvNodeStats& stats)
{
    return Py_BuildValue("(IIIIIII)", stats.vertices, stats.primitives, stats.drawables, stats.textures,
                         stats.textureBytes, stats.nodes, stats.transforms);
}

PyObject* RenderStatsTuple(const QuvRenderStats& s)
{
    return Py_BuildValue("(dddddddiiii)", s.frameTime, s.updateTime, s.cullTime, s.drawTime, s.swapTime, s.gpuTime,
                         s.composerTime, s.primitives, s.drawables, s.processMemoryMB, s.gpuMemoryMB);
}

bool IsCameraHandler(PyObject* object)
{
    if (!cache().cameraHandlerClass)
        return false;
    int result = PyObject_IsInstance(object, cache().cameraHandlerClass.get());
    if (result < 0)
    {
        PrintError();
        return false;
    }
    return result == 1;
}

PyObject* CallableAttr(PyObject* object, const char* name)
{
    PyRef attribute(PyObject_GetAttrString(object, name));
    if (!attribute)
    {
        PyErr_Clear();
        return nullptr;
    }
    return PyCallable_Check(attribute.get()) ? attribute.release() : nullptr;
}

PyObject* DecodeNetworkPacket(const char* bytes, int size, int port, const char* sender)
{
    if (!cache().packetDecoder)
        return nullptr;
    PyObject* result = PyObject_CallFunction(cache().packetDecoder.get(), "y#iN", bytes,
                                             static_cast<Py_ssize_t>(size > 0 ? size : 0), port,
                                             StringObject(sender));
    if (!result)
    {
        PrintError();
        PySys_WriteStderr("** ERROR: Received invalid network packet\n");
    }
    return result;
}

PyObject* InputEventObject(const quv::Event& event)
{
    const int id = event.id;
    if (!((id >= 0 && id <= 4) || id == 13 || id == 23))
        return nullptr;
    PyObject* object = NewEventObject();
    if (object)
        FillInputEventObject(object, event);
    return object;
}

void FillInputEventObject(PyObject* object, const quv::Event& event)
{
    switch (event.id)
    {
    case 0:
    case 1: SetAttrSteal(object, "key", KeyObject(event.getKey())); break;
    case 2:
    case 3: SetAttrSteal(object, "button", PyLong_FromLong(event.getButton())); break;
    case 4: SetAttrSteal(object, "dir", PyFloat_FromDouble(event.getElapsed())); break;
    case 13:
        SetAttrSteal(object, "elapsed", PyFloat_FromDouble(event.getElapsed()));
        SetAttrSteal(object, "frame", PyLong_FromLong(event.getId()));
        SetAttrSteal(object, "time", PyFloat_FromDouble(event.getTime()));
        break;
    case 23:
        SetAttrSteal(object, "x", PyFloat_FromDouble(event.getX()));
        SetAttrSteal(object, "y", PyFloat_FromDouble(event.getY()));
        SetAttrSteal(object, "dx", PyLong_FromLong(event.getDX()));
        SetAttrSteal(object, "dy", PyLong_FromLong(event.getDY()));
        break;
    default: break;
    }
}

} // namespace QuvPython
