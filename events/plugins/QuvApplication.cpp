#include "events/plugins/QuvApplication.h"

#include "core/Quv.h"

#include <string>

namespace {

// Keeps a returned string alive for the caller until the thread's next call.
const char* keptText(std::string& slot, std::string text)
{
    slot = std::move(text);
    return slot.c_str();
}

} // namespace

QuvApplication& QuvApplication::instance()
{
    static QuvApplication application(Quv::instance(false));
    return application;
}

quv::Data& QuvApplication::GetGlobalData() { return _engine->GetGlobalData(); }

void QuvApplication::Log_Print(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    _engine->Log_PrintV(level, format, args);
    va_end(args);
}

void QuvApplication::Log_PrintV(int level, const char* format, va_list args) { _engine->Log_PrintV(level, format, args); }
bool QuvApplication::Log_IsLevelEnabled(int level) { return _engine->Log_IsLevelEnabled(level); }
void QuvApplication::Option_Set(const char* name, const char* value) { _engine->Option_Set(name, value, true); }

const char* QuvApplication::Option_Get(const char* name, const char* defaultValue)
{
    thread_local std::string kept;
    return keptText(kept, _engine->Option_Get(name, defaultValue));
}

double QuvApplication::Option_GetDouble(const char* name, double defaultValue)
{
    return _engine->Option_GetDouble(name, defaultValue);
}

float QuvApplication::Option_GetFloat(const char* name, float defaultValue)
{
    return _engine->Option_GetFloat(name, defaultValue);
}

int QuvApplication::Option_GetInt(const char* name, int defaultValue) { return _engine->Option_GetInt(name, defaultValue); }

void QuvApplication::Event_Register(int event, quv::EventHandler* handler, int priority)
{
    _engine->Event_Register(event, handler, priority);
}

void QuvApplication::Event_Unregister(quv::EventHandler* handler) { _engine->Event_Unregister(handler); }
void QuvApplication::Event_Unregister(int event, quv::EventHandler* handler) { _engine->Event_Unregister(event, handler); }
int QuvApplication::Event_GetID(const char* name) { return _engine->Event_GetID(name); }
const char* QuvApplication::Event_GetName(int event) { return _engine->Event_GetName(event); }
unsigned int QuvApplication::Event_GetRegistered(int event) { return _engine->Event_GetRegistered(event); }
void QuvApplication::Event_Trigger(const quv::Event& event) { _engine->Event_Trigger(event); }
void QuvApplication::Event_Post(quv::Event* event) { _engine->Event_Post(event); }

void QuvApplication::Event_StartTimer(quv::EventHandler* handler, int timer, double delay, int repeat)
{
    _engine->Event_StartTimer(handler, timer, delay, repeat);
}

void QuvApplication::Event_KillTimer(quv::EventHandler* handler) { _engine->Event_KillTimer(handler); }
void QuvApplication::Event_KillTimer(quv::EventHandler* handler, int timer) { _engine->Event_KillTimer(handler, timer); }
void QuvApplication::Event_PauseTimer(quv::EventHandler* handler, bool pause) { _engine->Event_PauseTimer(handler, pause); }

void QuvApplication::Event_AddWindowMessage(quv::EventHandler* handler, int message)
{
    _engine->Event_AddWindowMessage(handler, static_cast<unsigned>(message));
}

void QuvApplication::Event_RemoveWindowMessage(quv::EventHandler* handler, int message)
{
    _engine->Event_RemoveWindowMessage(handler, static_cast<unsigned>(message));
}

void QuvApplication::Event_ClearWindowMessage(quv::EventHandler* handler) { _engine->Event_ClearWindowMessage(handler); }
void QuvApplication::Hook_Add(int kind, quv::Hook* hook) { _engine->Hook_Add(kind, hook); }
void QuvApplication::Hook_Remove(int kind, quv::Hook* hook) { _engine->Hook_Remove(kind, hook); }
unsigned long long QuvApplication::Cluster_GetID() { return _engine->Cluster_GetID(); }
void QuvApplication::Cluster_SetMask(unsigned long long mask) { _engine->Cluster_SetMask(mask); }
unsigned long long QuvApplication::Cluster_GetMask() { return _engine->Cluster_GetMask(); }
bool QuvApplication::Cluster_IsRunning() { return _engine->Cluster_IsRunning(); }
bool QuvApplication::Cluster_IsMaster() { return _engine->Cluster_IsMaster(); }
bool QuvApplication::Cluster_IsClient() { return _engine->Cluster_IsClient(); }
double QuvApplication::GetTick() { return _engine->GetTick(); }
int QuvApplication::Frame_GetNumber() { return _engine->Frame_GetNumber(); }
double QuvApplication::Frame_GetTimeStamp() { return _engine->Frame_GetTimeStamp(); }
double QuvApplication::Frame_GetElapsed() { return _engine->Frame_GetElapsed(); }

const char* QuvApplication::Resource_GetQuvanePath()
{
    thread_local std::string kept;
    return keptText(kept, _engine->Resource_GetQuvanePath());
}

bool QuvApplication::Resource_GetCapture() { return _engine->Resource_GetCapture(); }
void QuvApplication::Resource_AddCaptureFile(const char* fileName) { _engine->Resource_AddCaptureFile(fileName); }

void QuvApplication::Resource_AddCaptureFileLoader(const char* fileName)
{
    _engine->Resource_AddCaptureFileLoader(fileName);
}
