// A test extension built against the frozen interface headers. It makes
// sensors (a worker thread presses their buttons), sensor groups, scene-graph
// nodes and textures and generic objects, and its command runs one operation
// of the application interface named by the record. Every entry call appends
// a line to the plug-in log. TEST_EXT_NO_CREATE builds a variant without
// "CreateQuvaneExtension", TEST_EXT_NO_APPLICATION one without
// "SetQuvaneApplication".
//
// Record keys read: "fail" (bool, create: answer null), "kind" (text: which
// object a factory makes), "command" (int, createSensor: a button the new
// sensor presses at its first update, as a script's command 205 sends it),
// "same_thread" (bool, createSensor: that press comes from the updating
// thread, not from a worker), "press" and "release" (int, sensor command: the
// button a worker thread presses or releases), "op" and the operation's arguments (extension command),
// "message" (text: "token" makes the extension command and createObject leave a script object
// under "PythonReturnValue", as a script-side extension hands back a result).

// Python.h comes before every standard header.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "tests/events/plugins/frozen/Application.h"
#include "tests/events/plugins/frozen/Extension.h"
#include "tests/events/plugins/frozen/ExtensionObjects.h"
#include "tests/events/plugins/libraries/PluginLog.h"

#include <osg/Group>
#include <osg/Texture2D>

#include <cstring>
#include <string>
#include <thread>

#define TEST_EXT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

quv::Application* g_application = nullptr;

const char* textOf(const quv::Data& data, const char* key)
{
    return data.getValueOr<const char*>(key, "");
}

bool is(const quv::Data& data, const char* key, const char* value) { return std::strcmp(textOf(data, key), value) == 0; }

class TestSensor : public quv::ExtensionSensor
{
public:
    explicit TestSensor(int pressOnUpdate = -1, bool pressOnThisThread = false)
        : _pressOnUpdate(pressOnUpdate), _pressOnThisThread(pressOnThisThread)
    {
        _dataSize = 7;
        _data = new float[7]();
    }

    const char* getName() const override { return "Test extension sensor"; }
    int getSourceType() const override { return 1; }
    bool getPosition(float* xyz, int) override
    {
        xyz[0] = _data[0], xyz[1] = 2.0f, xyz[2] = 3.0f;
        return true;
    }
    void update(const quv::Event&) override
    {
        pluginLog("sensor update %d", GetID());
        _data[0] += 1.0f;
        if (_pressOnUpdate >= 0 && GetID() != -1)
        {
            const int button = _pressOnUpdate;
            _pressOnUpdate = -1;
            _mask |= 1 << button;
            report(button, true, !_pressOnThisThread);
        }
    }
    void command(quv::Data& data) override
    {
        pluginLog("sensor command %d", GetID());
        if (const int* button = data.getValue<int>("press"))
            press(*button);
        else if (const int* button = data.getValue<int>("release"))
            release(*button);
    }
    void reset(quv::Data&) override
    {
        pluginLog("sensor reset %d", GetID());
        _data[0] = 0.0f;
    }
    int getButtonCount() const override { return 3; }
    int getButtonState(int button) const override { return (_mask >> button) & 1; }
    int getButtonMask() const override { return _mask; }

protected:
    ~TestSensor() override
    {
        pluginLog("sensor deleted");
        delete[] _data;
    }

private:
    // The report comes from a worker thread, as a device's would.
    void press(int button)
    {
        _mask |= 1 << button;
        report(button, true, true);
    }
    void release(int button)
    {
        _mask &= ~(1 << button);
        report(button, false, true);
    }
    void report(int button, bool down, bool fromWorker)
    {
        quv::SensorCallback* callback = getCallback();
        if (!callback)
            return;
        const int sensorAndButton[2] = {GetID(), button};
        auto call = [&] {
            if (down)
                callback->buttonDown(sensorAndButton);
            else
                callback->buttonUp(sensorAndButton);
        };
        if (!fromWorker)
            return call();
        std::thread worker(call);
        worker.join();
    }

    int _pressOnUpdate;
    bool _pressOnThisThread;
    int _mask = 0;
};

class TestSensorGroup : public quv::ExtensionSensorGroup
{
public:
    const char* getName() const override { return "Test sensor group"; }
    quv::Referenced* getChild(quv::Data& data) override
    {
        pluginLog("getChild");
        if (is(data, "kind", "none"))
            return nullptr;
        if (is(data, "kind", "self"))
            return this;
        return new TestSensor;
    }
};

class TestOSGNode : public quv::ExtensionOSGNode
{
public:
    TestOSGNode(osg::Node* node, bool copyable) : _node(node), _copyable(copyable) {}
    quv::ExtensionOSGNode* copy() override
    {
        pluginLog("node copy");
        if (!_copyable)
            return nullptr;
        osg::ref_ptr<osg::Group> node = new osg::Group;
        node->setName("copy");
        return new TestOSGNode(node.get(), true);
    }
    osg::Node* getNode() override { return _node.get(); }
    void command(quv::Data& data) override
    {
        pluginLog("node command");
        data.setValue("node_command", 1);
    }
    void SetID(int id) override
    {
        pluginLog("node SetID %d", id);
        ExtensionOSGNode::SetID(id);
    }

protected:
    ~TestOSGNode() override { pluginLog("node deleted"); }

private:
    osg::ref_ptr<osg::Node> _node;
    bool _copyable;
};

class TestOSGTexture : public quv::ExtensionOSGTexture
{
public:
    explicit TestOSGTexture(osg::Texture* texture) : _texture(texture) {}
    osg::Texture* getTexture() override { return _texture.get(); }
    void command(quv::Data& data) override
    {
        pluginLog("texture command");
        data.setValue("texture_command", 1);
    }

protected:
    ~TestOSGTexture() override { pluginLog("texture deleted"); }

private:
    osg::ref_ptr<osg::Texture> _texture;
};

class TestObject : public QuvExtensionObject
{
public:
    void command(quv::Data& data) override
    {
        pluginLog("object command %d", GetID());
        data.setValue("object_command", GetID());
    }

protected:
    ~TestObject() override { pluginLog("object deleted"); }
};

class TestHook : public quv::Hook
{
public:
    void execute(quv::HookAction* action, void* data) override
    {
        pluginLog("hook");
        if (getNext())
            getNext()->execute(action, data);
        else
            action->execute(data);
    }
};

// For a script's message "token": a new ext_token.Token under "PythonReturnValue",
// whose reference passes to the engine. Only with a running interpreter.
void leaveToken(quv::Data& data)
{
    if (!is(data, "message", "token") || !Py_IsInitialized())
        return;
    const PyGILState_STATE lock = PyGILState_Ensure();
    PyObject* token = nullptr;
    if (PyObject* module = PyImport_ImportModule("ext_token"))
    {
        token = PyObject_CallMethod(module, "Token", nullptr);
        Py_DECREF(module);
    }
    if (token)
        data.setValue("PythonReturnValue", token);
    else
        PyErr_Print();
    pluginLog("token %s", token ? "left" : "failed");
    PyGILState_Release(lock);
}

// Runs the application operation named by "op" with the record's arguments;
// the result goes under "result".
void runOperation(quv::Application& app, quv::Data& data)
{
    const char* name = textOf(data, "name");
    const int number = data.getValueOr("int", 0);
    auto* handler = data.getValueOr<quv::EventHandler*>("handler", nullptr);
    const std::string op = textOf(data, "op");
    if (op == "GetGlobalData") data.setValue("result", &app.GetGlobalData());
    else if (op == "Log_Print") app.Log_Print(data.getValueOr("level", 0), "%s %d", name, number);
    else if (op == "Log_IsLevelEnabled") data.setValue("result", app.Log_IsLevelEnabled(number));
    else if (op == "Option_Set") app.Option_Set(name, textOf(data, "value"));
    else if (op == "Option_Get") data.setValue("result", std::string(app.Option_Get(name, textOf(data, "value"))));
    else if (op == "Option_GetDouble") data.setValue("result", app.Option_GetDouble(name, 0.5));
    else if (op == "Option_GetFloat") data.setValue("result", app.Option_GetFloat(name, 0.25f));
    else if (op == "Option_GetInt") data.setValue("result", app.Option_GetInt(name, 7));
    else if (op == "Event_Register") app.Event_Register(number, handler, data.getValueOr("priority", 0));
    else if (op == "Event_Unregister") app.Event_Unregister(handler);
    else if (op == "Event_UnregisterID") app.Event_Unregister(number, handler);
    else if (op == "Event_GetID") data.setValue("result", app.Event_GetID(name));
    else if (op == "Event_GetName") data.setValue("result", app.Event_GetName(number));
    else if (op == "Event_GetRegistered") data.setValue("result", app.Event_GetRegistered(number));
    else if (op == "Event_Trigger") app.Event_Trigger(quv::Event(number));
    else if (op == "Event_Post") app.Event_Post(new quv::Event(number));
    else if (op == "Event_StartTimer") app.Event_StartTimer(handler, number, 100.0, 1);
    else if (op == "Event_KillTimer") app.Event_KillTimer(handler);
    else if (op == "Event_KillTimerID") app.Event_KillTimer(handler, number);
    else if (op == "Event_PauseTimer") app.Event_PauseTimer(handler, data.getValueOr("pause", false));
    else if (op == "Event_AddWindowMessage") app.Event_AddWindowMessage(handler, number);
    else if (op == "Event_RemoveWindowMessage") app.Event_RemoveWindowMessage(handler, number);
    else if (op == "Event_ClearWindowMessage") app.Event_ClearWindowMessage(handler);
    else if (op == "Hook_Add" || op == "Hook_Remove")
    {
        static osg::ref_ptr<quv::Hook> hook = new TestHook;
        if (op == "Hook_Add")
            app.Hook_Add(number, hook.get());
        else
            app.Hook_Remove(number, hook.get());
        data.setValue("result", hook.get());
    }
    else if (op == "Cluster_GetID") data.setValue("result", app.Cluster_GetID());
    else if (op == "Cluster_SetMask") app.Cluster_SetMask(data.getValueOr("mask", 0ull));
    else if (op == "Cluster_GetMask") data.setValue("result", app.Cluster_GetMask());
    else if (op == "Cluster_IsRunning") data.setValue("result", app.Cluster_IsRunning());
    else if (op == "Cluster_IsMaster") data.setValue("result", app.Cluster_IsMaster());
    else if (op == "Cluster_IsClient") data.setValue("result", app.Cluster_IsClient());
    else if (op == "GetTick") data.setValue("result", app.GetTick());
    else if (op == "Frame_GetNumber") data.setValue("result", app.Frame_GetNumber());
    else if (op == "Frame_GetTimeStamp") data.setValue("result", app.Frame_GetTimeStamp());
    else if (op == "Frame_GetElapsed") data.setValue("result", app.Frame_GetElapsed());
    else if (op == "Resource_GetQuvanePath") data.setValue("result", std::string(app.Resource_GetQuvanePath()));
    else if (op == "Resource_GetCapture") data.setValue("result", app.Resource_GetCapture());
    else if (op == "Resource_AddCaptureFile") app.Resource_AddCaptureFile(name);
    else if (op == "Resource_AddCaptureFileLoader") app.Resource_AddCaptureFileLoader(name);
    else
        data.setValue("unknown", true);
}

class TestExtension : public quv::Extension
{
public:
    // A nameless extension answers a null name, as a plug-in may.
    explicit TestExtension(bool named) : _named(named) {}
    const char* getName() const override { return _named ? "Test extension" : nullptr; }
    void update(const quv::Event& event) override { pluginLog("extension update %d event %d", GetID(), event.id); }
    void command(quv::Data& data) override
    {
        pluginLog("extension command %s", textOf(data, "op"));
        if (g_application && data.hasValue("op"))
            runOperation(*g_application, data);
        leaveToken(data);
    }
    quv::Referenced* createNode(quv::Data& data) override
    {
        pluginLog("createNode %s", textOf(data, "kind"));
        if (is(data, "kind", "none"))
            return nullptr;
        if (is(data, "kind", "object"))
            return new TestObject;
        osg::ref_ptr<osg::Group> node = new osg::Group;
        node->setName("extension node");
        return new TestOSGNode(is(data, "kind", "null") ? nullptr : node.get(), !is(data, "kind", "no_copy"));
    }
    quv::Referenced* createTexture(quv::Data& data) override
    {
        pluginLog("createTexture %s", textOf(data, "kind"));
        if (is(data, "kind", "null"))
            return new TestOSGTexture(nullptr);
        return new TestOSGTexture(new osg::Texture2D);
    }
    quv::Referenced* createSensor(quv::Data& data) override
    {
        pluginLog("createSensor %s", textOf(data, "kind"));
        if (is(data, "kind", "group"))
            return new TestSensorGroup;
        if (is(data, "kind", "object"))
            return new TestObject;
        if (is(data, "kind", "none"))
            return nullptr;
        // From a script: the command number is the button pressed at the first update.
        return new TestSensor(data.getValueOr("command", -1), data.getValueOr("same_thread", false));
    }
    quv::Referenced* createObject(quv::Data& data) override
    {
        pluginLog("createObject %s", textOf(data, "kind"));
        leaveToken(data);
        if (is(data, "kind", "sensor"))
            return new TestSensor;
        return new TestObject;
    }
    void modifyNode(quv::Data& data) override
    {
        pluginLog("modifyNode %s", data.hasValue("osg_root") ? "root" : "-");
    }
    void modifyTexture(quv::Data& data) override
    {
        pluginLog("modifyTexture %s", data.hasValue("osg_texture") ? "texture" : "-");
    }
    void modifyLinkable(quv::Data& data) override
    {
        pluginLog("modifyLinkable %s", data.hasValue("quv_linkable") ? "linkable" : "-");
    }

protected:
    ~TestExtension() override { pluginLog("extension deleted"); }

private:
    bool _named;
};

} // namespace

#ifndef TEST_EXT_NO_APPLICATION
TEST_EXT_EXPORT void SetQuvaneApplication(quv::Application* application)
{
    pluginLog("SetQuvaneApplication %p", static_cast<void*>(application));
    g_application = application;
}
#endif

#ifndef TEST_EXT_NO_CREATE
TEST_EXT_EXPORT quv::Extension* CreateQuvaneExtension(quv::Data& data)
{
    const bool* clusterClient = data.getValue<bool>("cluster_client");
    pluginLog("CreateQuvaneExtension cluster_client=%s", clusterClient ? (*clusterClient ? "true" : "false") : "other");
    if (data.getValueOr("fail", false))
        return nullptr;
    return new TestExtension(!data.getValueOr("nameless", false));
}
#endif
