#pragma once
// Conversions between engine values and script objects, shared by the
// command handlers and the event bridge, and the script-side objects they
// use, cached from module quv when the interpreter starts.
//
// All of this runs with the interpreter lock held. Each conversion returns a
// new reference, or null where its line says so (a factory prints the
// interpreter's error instead of raising into the engine).

#include "bridge/PythonApi.h"

#include <list>
#include <string>

namespace quv {
class Event;
class Linkable;
} // namespace quv
struct QuvIntersectInfo;
struct QuvNodeStats;
struct QuvRenderStats;

namespace QuvPython {

// Looks the cached objects up in module quv (after it was imported).
void CacheScriptObjects();
// Releases every cached object.
void ReleaseScriptObjects();

// A new reference to None: the result of every command that answers nothing.
inline PyObject* none() { Py_RETURN_NONE; }
// The object, or None in its place when a conversion gave null without an
// error set (a script-side lookup that is missing, or that raised and had
// its error printed); null stays null while an error is set.
inline PyObject* OrNone(PyObject* object) { return object || PyErr_Occurred() ? object : none(); }

// The script object of an engine id, through the cached factory of its
// family, else the class called with the id; null (error printed) on failure.
PyObject* NodeObject(int id);
PyObject* ViewObject(int id);
PyObject* JointObject(int id);
PyObject* AudioObject(int id);
PyObject* ExtensionSensorObject(int id);
// The class of the object type code (object type table) in module quv, its
// _GetObject called with the id; null when the name, module, class or
// attribute is missing.
PyObject* ScriptObject(int id, int objectType);
// The same class's _RemoveObject called with the id.
void RemoveScriptObject(int id, int objectType);
// The class name of an object type code; null for a code without one.
const char* ObjectTypeName(int objectType);
// quv.QuvLight for kind 15, quv.QuvChild for every other kind; null when missing.
PyObject* ChildClass(int kind);

// A new instance of quv.Event; null when the class is not cached.
PyObject* NewEventObject();
// Empties the object's __dict__ when it has one.
void ClearObjectDict(PyObject* object);
// Sets the attribute and releases the caller's reference to the value.
void SetAttrSteal(PyObject* object, const char* name, PyObject* value);
// A one-item tuple holding the value, taking over its reference; null for null.
PyObject* SingleTuple(PyObject* value);
// The callable called with one int (a fresh argument, never a shared tuple).
PyObject* CallWithInt(PyObject* callable, int value);
// The shared empty tuple (borrowed).
PyObject* EmptyTuple();

PyObject* FloatList(const float* values, int count);
PyObject* IntList(const int* values, int count);
PyObject* BoolList(const unsigned char* values, int count);
PyObject* BoolObject(bool value);
// A str from UTF-8 (surrogateescape); "" for null.
PyObject* StringObject(const char* text);
// The pieces between separators as a list of str; count 0 gives [].
PyObject* SplitToList(const char* bytes, int count, char separator);
// chr(code) below 256, else the decimal text.
PyObject* KeyObject(int code);
// The character packed in a key, its UTF-8 bytes lowest first up to the
// first zero byte (at most four); bytes that are not UTF-8 become U+FFFD.
PyObject* CharacterObject(int key);
PyObject* StringList(const std::list<std::string>& texts);
PyObject* IdList(const std::list<int>& ids);
PyObject* NodeObjectList(const std::list<int>& ids);

// quv.Intersect(valid, point, normal, node, name, path, names); null when
// the class is not cached.
PyObject* IntersectObject(const QuvIntersectInfo& hit);
// (id, linkable type), (-1, -1) for null.
PyObject* LinkableRefTuple(const quv::Linkable* linkable);
// Vertices, primitives, drawables, textures, texture bytes, nodes, transforms.
PyObject* NodeStatsTuple(const QuvNodeStats& stats);
PyObject* RenderStatsTuple(const QuvRenderStats& stats);

// Whether the object is an instance of quv.CameraHandler; false on error (printed).
bool IsCameraHandler(PyObject* object);
// The named attribute when it exists and is callable, else null (no error).
PyObject* CallableAttr(PyObject* object, const char* name);
// quv._decodeNetworkPacket(data, port, sender); null when not cached or on error.
PyObject* DecodeNetworkPacket(const char* bytes, int size, int port, const char* sender);

// A quv.Event filled from an input, mouse or update event; null for other ids.
PyObject* InputEventObject(const quv::Event& event);
void FillInputEventObject(PyObject* object, const quv::Event& event);

} // namespace QuvPython
