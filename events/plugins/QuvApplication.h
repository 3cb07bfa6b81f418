#pragma once
// QuvApplication: the engine's one quv::Application. Each operation forwards
// unchanged to the facade member of the same name; it adds no checks and no
// locking. Texts that the facade returns as strings are kept per thread until
// that thread's next call of the same operation.

#include "events/plugins/Application.h"

class Quv;

class QuvApplication : public quv::Application
{
public:
    // The process-wide object, made on first use over Quv::instance(false);
    // it lives until the process ends.
    static QuvApplication& instance();

    quv::Data& GetGlobalData() override;
    void Log_Print(int level, const char* format, ...) override;
    void Log_PrintV(int level, const char* format, va_list args) override;
    bool Log_IsLevelEnabled(int level) override;
    void Option_Set(const char* name, const char* value) override;
    const char* Option_Get(const char* name, const char* defaultValue) override;
    double Option_GetDouble(const char* name, double defaultValue) override;
    float Option_GetFloat(const char* name, float defaultValue) override;
    int Option_GetInt(const char* name, int defaultValue) override;
    void Event_Register(int event, quv::EventHandler* handler, int priority) override;
    void Event_Unregister(quv::EventHandler* handler) override;
    void Event_Unregister(int event, quv::EventHandler* handler) override;
    int Event_GetID(const char* name) override;
    const char* Event_GetName(int event) override;
    unsigned int Event_GetRegistered(int event) override;
    void Event_Trigger(const quv::Event& event) override;
    void Event_Post(quv::Event* event) override;
    void Event_StartTimer(quv::EventHandler* handler, int timer, double delay, int repeat) override;
    void Event_KillTimer(quv::EventHandler* handler) override;
    void Event_KillTimer(quv::EventHandler* handler, int timer) override;
    void Event_PauseTimer(quv::EventHandler* handler, bool pause) override;
    void Event_AddWindowMessage(quv::EventHandler* handler, int message) override;
    void Event_RemoveWindowMessage(quv::EventHandler* handler, int message) override;
    void Event_ClearWindowMessage(quv::EventHandler* handler) override;
    void Hook_Add(int kind, quv::Hook* hook) override;
    void Hook_Remove(int kind, quv::Hook* hook) override;
    unsigned long long Cluster_GetID() override;
    void Cluster_SetMask(unsigned long long mask) override;
    unsigned long long Cluster_GetMask() override;
    bool Cluster_IsRunning() override;
    bool Cluster_IsMaster() override;
    bool Cluster_IsClient() override;
    double GetTick() override;
    int Frame_GetNumber() override;
    double Frame_GetTimeStamp() override;
    double Frame_GetElapsed() override;
    const char* Resource_GetQuvanePath() override;
    bool Resource_GetCapture() override;
    void Resource_AddCaptureFile(const char* fileName) override;
    void Resource_AddCaptureFileLoader(const char* fileName) override;

private:
    explicit QuvApplication(Quv* engine) : _engine(engine) {}

    Quv* _engine;
};
