// The process-wide registries of effect Types and passes. Effects and
// composers are made on the main thread and on the model loader's, so both
// registries sit behind one mutex; a name gets one id, from whichever thread
// registers it first.

#include "effects/core/Effect.h"

#include <map>
#include <mutex>

namespace quvfx {

namespace {

struct Registries
{
    std::mutex mutex;
    std::map<std::string, int> types;
    std::map<std::string, int> passes;
};

Registries& registries()
{
    static Registries shared;
    return shared;
}

int lookUp(std::map<std::string, int>& registry, int firstId, const std::string& name, bool create)
{
    std::lock_guard<std::mutex> lock(registries().mutex);
    const auto found = registry.find(name);
    if (found != registry.end())
        return found->second;
    if (!create)
        return -1;
    const int id = firstId + static_cast<int>(registry.size());
    registry.emplace(name, id);
    return id;
}

} // namespace

int Effect::getTypeID(const std::string& name, bool create)
{
    return lookUp(registries().types, 10000, name, create);
}

int Effect::getPassID(const std::string& name, bool create)
{
    return lookUp(registries().passes, 0, name, create);
}

} // namespace quvfx
