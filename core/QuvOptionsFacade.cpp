#include "core/Quv.h"

#include "core/EventKinds.h"
#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "events/QuvEventManager.h"

namespace {
QuvOptions& options() { return *QuvEngineState::get().options; }
} // namespace

bool Quv::Option_Set(const char* name, const char* value, bool notify)
{
    if (!options().set(name, value))
        return false;
    if (!notify)
        return true;
    auto& callbacks = QuvEngineState::get().optionCallbacks;
    auto action = callbacks.find(name);
    if (action != callbacks.end())
        action->second();
    QuvEventManager::get().sendEvent(OptionEvent(name, value));
    return true;
}

void Quv::Option_Load(const char* fileName)
{
    if (fileName)
        options().load(fileName);
}

std::string Quv::Option_Get(const char* name, const char* defaultValue) { return options().get(name, defaultValue); }

int Quv::Option_GetInt(const char* name, int defaultValue) { return options().getInt(name, defaultValue); }

float Quv::Option_GetFloat(const char* name, float defaultValue) { return options().getFloat(name, defaultValue); }

double Quv::Option_GetDouble(const char* name, double defaultValue)
{
    return options().getDouble(name, defaultValue);
}
