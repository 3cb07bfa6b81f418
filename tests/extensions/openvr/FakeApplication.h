#pragma once
// An application interface that answers nothing but records the hooks the
// extension adds and removes, as "add <kind>" / "remove <kind>" lines.

#include "events/plugins/Application.h"

#include <string>
#include <vector>

namespace quvtest {

class FakeApplication : public quv::Application
{
public:
    quv::Data& GetGlobalData() override { return _global; }
    void Log_Print(int, const char*, ...) override {}
    void Log_PrintV(int, const char*, va_list) override {}
    bool Log_IsLevelEnabled(int) override { return false; }
    void Option_Set(const char*, const char*) override {}
    const char* Option_Get(const char*, const char* fallback) override { return fallback; }
    double Option_GetDouble(const char*, double fallback) override { return fallback; }
    float Option_GetFloat(const char*, float fallback) override { return fallback; }
    int Option_GetInt(const char*, int fallback) override { return fallback; }
    void Event_Register(int, quv::EventHandler*, int) override {}
    void Event_Unregister(quv::EventHandler*) override {}
    void Event_Unregister(int, quv::EventHandler*) override {}
    int Event_GetID(const char*) override { return -1; }
    const char* Event_GetName(int) override { return ""; }
    unsigned int Event_GetRegistered(int) override { return 0; }
    void Event_Trigger(const quv::Event&) override {}
    void Event_Post(quv::Event*) override {}
    void Event_StartTimer(quv::EventHandler*, int, double, int) override {}
    void Event_KillTimer(quv::EventHandler*) override {}
    void Event_KillTimer(quv::EventHandler*, int) override {}
    void Event_PauseTimer(quv::EventHandler*, bool) override {}
    void Event_AddWindowMessage(quv::EventHandler*, int) override {}
    void Event_RemoveWindowMessage(quv::EventHandler*, int) override {}
    void Event_ClearWindowMessage(quv::EventHandler*) override {}
    void Hook_Add(int kind, quv::Hook* hook) override
    {
        calls.push_back("add " + std::to_string(kind));
        hooks.push_back(hook);
    }
    void Hook_Remove(int kind, quv::Hook* hook) override
    {
        calls.push_back("remove " + std::to_string(kind));
        removed.push_back(hook);
    }
    unsigned long long Cluster_GetID() override { return 0; }
    void Cluster_SetMask(unsigned long long) override {}
    unsigned long long Cluster_GetMask() override { return 0; }
    bool Cluster_IsRunning() override { return false; }
    bool Cluster_IsMaster() override { return false; }
    bool Cluster_IsClient() override { return false; }
    double GetTick() override { return 0; }
    int Frame_GetNumber() override { return 0; }
    double Frame_GetTimeStamp() override { return 0; }
    double Frame_GetElapsed() override { return 0; }
    const char* Resource_GetQuvanePath() override { return ""; }
    bool Resource_GetCapture() override { return false; }
    void Resource_AddCaptureFile(const char*) override {}
    void Resource_AddCaptureFileLoader(const char*) override {}

    std::vector<std::string> calls;
    std::vector<quv::Hook*> hooks;
    std::vector<quv::Hook*> removed;

private:
    quv::Data _global;
};

} // namespace quvtest
