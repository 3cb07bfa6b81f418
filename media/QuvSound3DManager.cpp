#include "media/QuvSound3DManager.h"

#include "core/Linkable.h"
#include "core/MatrixUtils.h"
#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "media/QuvSound3DDebugger.h"
#include "scene/PluginLibraries.h"

#include <osg/Notify>
#include <osgDB/DynamicLibrary>
#include <osgDB/FileUtils>

#include <algorithm>
#include <cstdint>

namespace {

osg::ref_ptr<QuvSound3DManager>& host()
{
    static osg::ref_ptr<QuvSound3DManager> current;
    return current;
}

void logError(const char* text, const std::string& name)
{
    osg::notify(osg::FATAL) << text << name << std::endl;
}

} // namespace

QuvSound3DManager::QuvSound3DManager(Quv& engine) : _engine(engine) {}

QuvSound3DManager::~QuvSound3DManager()
{
    _listener = nullptr;
    _soundsByNode.clear();
    _sounds.clear();
    _soundEngine = nullptr;
    _library = nullptr;
    _debugger = nullptr;
}

QuvSound3DManager* QuvSound3DManager::find() { return host().get(); }

void QuvSound3DManager::setHost(QuvSound3DManager* manager) { host() = manager; }

bool QuvSound3DManager::loadEngine(const std::string& name)
{
    _library = loadPluginLibrary(name.c_str());
    if (!_library)
    {
        logError("** ERROR: Failed to load 3d sound engine: ", name);
        return false;
    }
    auto create = reinterpret_cast<CreateSound3DEngineFunction>(_library->getProcAddress("CreateSound3DEngine"));
    if (!create)
    {
        logError("** ERROR: CreateSound3DEngine() not defined for ", name);
        return false;
    }
    osg::ref_ptr<Sound3DEngine> made = create();
    if (!made)
    {
        logError("** ERROR: Failed to create 3d sound engine: ", name);
        return false;
    }
    quv::Data data;
    data.setValue<std::uint64_t>("hwnd", static_cast<std::uint64_t>(_engine.Display_GetWindow()));
    if (!made->init(data))
    {
        logError("** ERROR: Failed to initialize 3d sound engine: ", name);
        return false;
    }
    QuvGlobalState::get().addCapturedLibrary(name);
    const char* engineName = made->getName();
    osg::notify(osg::NOTICE) << "** NOTIFY: 3D sound engine loaded: " << (engineName ? engineName : "")
                             << std::endl;
    _soundEngine = made;
    return true;
}

int QuvSound3DManager::nodePlaySound(int node, const char* subnode, const char* file, int mode)
{
    if (!_soundEngine)
        return -1;
    const std::string subnodeName = subnode ? subnode : "";
    const std::string fileName = file ? file : "";
    osg::ref_ptr<SoundInstance> instance;
    auto listed = _soundsByNode.find(node);
    if (listed != _soundsByNode.end())
        for (const osg::ref_ptr<SoundInstance>& candidate : listed->second)
            if (candidate->subnode == subnodeName && candidate->file == fileName)
            {
                instance = candidate;
                break;
            }
    if (!instance)
    {
        quv::Data data;
        data.setValue<const char*>("file", file);
        osg::ref_ptr<Sound3DObject> sound = _soundEngine->createSound(data);
        if (!sound)
            return -1;
        instance = new SoundInstance;
        instance->nodeId = node;
        instance->subnode = subnodeName;
        instance->file = fileName;
        instance->sound = sound;
        instance->id = _sounds.add(instance.get());
        sound->SetID(instance->id);
        const std::string found = osgDB::findDataFile(fileName);
        QuvGlobalState::get().addCapturedResource(found.empty() ? fileName : found);
        _engine.ResourceContext_AddResource(sound.get());
        _soundsByNode[node].push_back(instance);
    }
    float matrix[16];
    switch (mode)
    {
    case 0:
        place(*instance, matrix);
        instance->sound->play(0.0f);
        break;
    case 1:
        place(*instance, matrix);
        instance->sound->loop(0.0f);
        break;
    case 2: instance->sound->stop(0.0f); break;
    case 3: instance->sound->pause(0.0f); break;
    default: break;
    }
    return instance->id;
}

void QuvSound3DManager::perform(int id, int action, float a, float b, float c)
{
    osg::ref_ptr<SoundInstance> instance = _sounds.get(id);
    if (!instance)
        return;
    Sound3DObject& sound = *instance->sound;
    float matrix[16];
    switch (action)
    {
    case 0:
        place(*instance, matrix);
        sound.play(a);
        break;
    case 1:
        place(*instance, matrix);
        sound.loop(a);
        break;
    case 2: sound.stop(a); break;
    case 3: sound.pause(a); break;
    case 12: sound.action12(a, b, c); break;
    case 13: sound.action13(a); break;
    case 14: sound.action14(a); break;
    default: break;
    }
}

void QuvSound3DManager::setListener(quv::Linkable* listener, int flags)
{
    _listener = listener;
    _listenerFlags = flags;
}

void QuvSound3DManager::remove(int id)
{
    osg::ref_ptr<SoundInstance> instance = _sounds.get(id);
    if (!instance)
        return;
    auto listed = _soundsByNode.find(instance->nodeId);
    if (listed != _soundsByNode.end())
    {
        listed->second.remove(instance);
        if (listed->second.empty())
            _soundsByNode.erase(listed);
    }
    _engine.ResourceContext_RemoveResource(instance->sound.get());
    _sounds.remove(id);
}

void QuvSound3DManager::removeNode(int nodeId)
{
    auto listed = _soundsByNode.find(nodeId);
    if (listed == _soundsByNode.end())
        return;
    std::list<int> ids;
    for (const osg::ref_ptr<SoundInstance>& instance : listed->second)
        ids.push_back(instance->id);
    for (int id : ids)
        remove(id);
}

void QuvSound3DManager::removeAll()
{
    _sounds.forEach([this](int id, SoundInstance*) { remove(id); });
}

void QuvSound3DManager::update(const quv::Event& event)
{
    if (_debugger)
        _debugger->clearPoints();
    if (!_soundEngine || _sounds.size() == 0)
        return;
    bool placed = false;
    _sounds.forEach([&](int, SoundInstance* instance) {
        if (!instance->sound->isActive())
            return;
        float matrix[16];
        place(*instance, matrix);
        placed = true;
        if (_debugger)
            _debugger->addPoint(osg::Vec3(matrix[12], matrix[13], -matrix[14]));
    });
    if (placed)
    {
        float matrix[16];
        listenerMatrix(matrix);
        _soundEngine->setListenerMatrix(matrix);
    }
    _soundEngine->update(event);
}

void QuvSound3DManager::setDebugger(bool on) { _debugger = on ? new QuvSound3DDebugger : nullptr; }

void QuvSound3DManager::place(SoundInstance& instance, float* out)
{
    _engine.Node_GetMatrix(instance.nodeId, out, 4, instance.subnode.c_str());
    instance.sound->setMatrix(out);
}

void QuvSound3DManager::listenerMatrix(float* out)
{
    if (_listener)
        MatrixUtils::getLinkableMatrix(_listener.get(), out, 3, _listenerFlags);
    else
        _engine.Window_GetViewMatrix(0, out, 3);
    if (_engine.Option_GetInt("sound3d.useViewRotation", 1) == 0)
    {
        const float x = out[12];
        const float y = out[13];
        const float z = out[14];
        const osg::Matrixf identity;
        std::copy(identity.ptr(), identity.ptr() + 16, out);
        out[12] = x;
        out[13] = y;
        out[14] = z;
    }
}
