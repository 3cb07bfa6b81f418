#pragma once
// quv::Application: everything an extension library may ask of the engine.
// The engine hands one process-wide object to the library's export
// "SetQuvaneApplication" before the extension is made; the library keeps the
// pointer for its whole life and must not delete it. Every operation forwards
// to the engine facade member of the same name.
//
// The order of the operations is part of the binary interface shared with
// extension libraries (tests/events/plugins/frozen/ holds the copy the test
// extension is built against); only append.

#include "core/Data.h"
#include "core/Event.h"
#include "core/EventHandler.h"
#include "events/plugins/QuvHook.h"

#include <cstdarg>

namespace quv {

class Application
{
public:
    virtual ~Application() = default;

    // The engine's global record.
    virtual Data& GetGlobalData() = 0;
    // printf-style text at the level; nothing when the level is disabled.
    virtual void Log_Print(int level, const char* format, ...) = 0;
    virtual void Log_PrintV(int level, const char* format, va_list args) = 0;
    virtual bool Log_IsLevelEnabled(int level) = 0;
    // Sets the option and sends OPTION_EVENT.
    virtual void Option_Set(const char* name, const char* value) = 0;
    // The option's text (valid until the calling thread's next Option_Get), else the default.
    virtual const char* Option_Get(const char* name, const char* defaultValue) = 0;
    virtual double Option_GetDouble(const char* name, double defaultValue) = 0;
    virtual float Option_GetFloat(const char* name, float defaultValue) = 0;
    virtual int Option_GetInt(const char* name, int defaultValue) = 0;
    virtual void Event_Register(int event, EventHandler* handler, int priority) = 0;
    virtual void Event_Unregister(EventHandler* handler) = 0;
    virtual void Event_Unregister(int event, EventHandler* handler) = 0;
    virtual int Event_GetID(const char* name) = 0;
    virtual const char* Event_GetName(int event) = 0;
    virtual unsigned int Event_GetRegistered(int event) = 0;
    // Sends the event at once.
    virtual void Event_Trigger(const Event& event) = 0;
    // Posts the event for the main thread's next flush; any thread.
    virtual void Event_Post(Event* event) = 0;
    virtual void Event_StartTimer(EventHandler* handler, int timer, double delay, int repeat) = 0;
    virtual void Event_KillTimer(EventHandler* handler) = 0;
    virtual void Event_KillTimer(EventHandler* handler, int timer) = 0;
    virtual void Event_PauseTimer(EventHandler* handler, bool pause) = 0;
    virtual void Event_AddWindowMessage(EventHandler* handler, int message) = 0;
    virtual void Event_RemoveWindowMessage(EventHandler* handler, int message) = 0;
    virtual void Event_ClearWindowMessage(EventHandler* handler) = 0;
    // Kind 1 wraps the buffer swap; other kinds do nothing.
    virtual void Hook_Add(int kind, Hook* hook) = 0;
    virtual void Hook_Remove(int kind, Hook* hook) = 0;
    virtual unsigned long long Cluster_GetID() = 0;
    virtual void Cluster_SetMask(unsigned long long mask) = 0;
    virtual unsigned long long Cluster_GetMask() = 0;
    virtual bool Cluster_IsRunning() = 0;
    virtual bool Cluster_IsMaster() = 0;
    virtual bool Cluster_IsClient() = 0;
    // Seconds.
    virtual double GetTick() = 0;
    virtual int Frame_GetNumber() = 0;
    virtual double Frame_GetTimeStamp() = 0;
    virtual double Frame_GetElapsed() = 0;
    // The installation's path (valid until the calling thread's next call).
    virtual const char* Resource_GetQuvanePath() = 0;
    virtual bool Resource_GetCapture() = 0;
    virtual void Resource_AddCaptureFile(const char* fileName) = 0;
    virtual void Resource_AddCaptureFileLoader(const char* fileName) = 0;
};

} // namespace quv
