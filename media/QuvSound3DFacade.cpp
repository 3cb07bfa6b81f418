#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "media/QuvSound3DManager.h"
#include "scene/QuvNode.h"

#include <string>

namespace {

// The library the next Sound3D_Init loads; emptied by the attempt, so a
// failed load is not tried again until a name is stored anew.
std::string& engineLibrary()
{
    static std::string name;
    return name;
}

QuvSound3DManager* soundHost() { return QuvSound3DManager::find(); }

// The sound of the id on the current host; null without a host or for an unknown id.
QuvSound3DManager::SoundInstance* soundOf(int id)
{
    QuvSound3DManager* current = soundHost();
    return current ? current->get(id) : nullptr;
}

} // namespace

bool Quv::Engine_LoadSound3D(const char* library)
{
    engineLibrary() = library ? library : "";
    Sound3D_Destroy();
    return true;
}

bool Quv::Sound3D_Init()
{
    if (soundHost())
        return true;
    if (engineLibrary().empty())
        return false;
    std::string name;
    name.swap(engineLibrary());
    osg::ref_ptr<QuvSound3DManager> made = new QuvSound3DManager(*this);
    if (!made->loadEngine(name))
        return false;
    QuvSound3DManager::setHost(made.get());
    if (QuvEngineState::get().sound3dDebug)
        made->setDebugger(true);
    ensureMediaTask();
    return true;
}

// The sounds leave their resource contexts first: their code lives in the
// library, which goes with the host.
void Quv::Sound3D_Destroy()
{
    if (QuvSound3DManager* current = soundHost())
    {
        current->removeAll();
        QuvSound3DManager::setHost(nullptr);
    }
}

int Quv::Node_PlaySound(int node, const char* subnode, const char* file, int mode)
{
    if (!QuvEngineState::get().context().nodes.get(node) || !Sound3D_Init())
        return -1;
    return soundHost()->nodePlaySound(node, subnode, file, mode);
}

void Quv::Sound3D_Perform(int id, int action, float a, float b, float c)
{
    if (QuvSound3DManager* current = soundHost())
        current->perform(id, action, a, b, c);
}

void Quv::Sound3D_Command(int id, quv::Data& data)
{
    if (QuvSound3DManager::SoundInstance* sound = soundOf(id))
        sound->sound->command(data);
}

void Quv::Sound3D_CommandEngine(quv::Data& data)
{
    if (Sound3D_Init())
        soundHost()->engine()->command(data);
}

void Quv::Sound3D_SetListener(quv::Linkable* listener, int flags)
{
    if (Sound3D_Init())
        soundHost()->setListener(listener, flags);
}

void Quv::Sound3D_Remove(int id)
{
    if (QuvSound3DManager* current = soundHost())
        current->remove(id);
}

float Quv::Sound3D_GetTime(int id)
{
    QuvSound3DManager::SoundInstance* sound = soundOf(id);
    return sound ? sound->sound->getTime() : 0.0f;
}

float Quv::Sound3D_GetDuration(int id)
{
    QuvSound3DManager::SoundInstance* sound = soundOf(id);
    return sound ? sound->sound->getDuration() : 0.0f;
}

int Quv::Sound3D_GetState(int id)
{
    QuvSound3DManager::SoundInstance* sound = soundOf(id);
    return sound ? sound->sound->getState() : 0;
}

const char* Quv::Sound3D_GetFilename(int id)
{
    QuvSound3DManager::SoundInstance* sound = soundOf(id);
    return sound ? sound->file.c_str() : nullptr;
}

void Quv::Sound3D_SetDebug(int mode)
{
    bool& debug = QuvEngineState::get().sound3dDebug;
    const bool wanted = mode == -1 ? !debug : mode != 0;
    if (wanted == debug)
        return;
    debug = wanted;
    if (QuvSound3DManager* current = soundHost())
        current->setDebugger(wanted);
}

bool Quv::Sound3D_GetDebug() { return QuvEngineState::get().sound3dDebug; }
