// quvrun: starts the engine in the working directory, reports what start-up
// built (options, log level, contexts and their objects, listen ports) and
// shuts the engine down again.

#include "core/Quv.h"
#include "core/QuvEngineState.h"

#include <cstdio>
#include <list>

namespace {

void printIds(const char* family, const std::list<int>& ids)
{
    std::printf("  %-8s", family);
    for (int id : ids)
        std::printf(" %d", id);
    std::printf("\n");
}

} // namespace

int main()
{
    Quv* engine = Quv::instance(false);
    if (!engine)
    {
        std::fprintf(stderr, "** ERROR: the engine could not be built\n");
        return 1;
    }
    QuvEngineState& state = QuvEngineState::get();
    std::printf("engine %s on %s, %s bit\n", engine->Option_Get("quv.version", "").c_str(),
                engine->Option_Get("platform.name", "").c_str(), engine->Option_Get("platform.bit", "").c_str());
    std::printf("installation folder: %s\n", state.installDirectory.c_str());
    std::printf("log level: %d\n", engine->Log_GetLevel());
    std::printf("listen ports:");
    for (int port : state.listenPorts)
        std::printf(" %d", port);
    std::printf("\n");
    std::printf("context %d (controller %d):\n", engine->Context_Get(), engine->Context_GetController());
    std::list<int> ids;
    engine->Object_GetScenes(ids);
    printIds("scenes", ids);
    ids.clear();
    engine->Object_GetViews(ids);
    printIds("views", ids);
    ids.clear();
    engine->Object_GetWindows(ids, true);
    printIds("windows", ids);
    ids.clear();
    engine->Object_GetNodes(ids);
    printIds("nodes", ids);
    std::printf("  main user: node %d\n", state.context().mainUser);
    Quv::instance(true);
    std::printf("engine shut down\n");
    return 0;
}
