#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/plugins/LoadedInstance.h"
#include "events/plugins/QuvCustomPlugin.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvCustomChild.h"

#include <osgDB/DynamicLibrary>

#include <cstdio>

// A further instance of a loaded library is made from the first one and only
// asked for its node.
int Quv::AddCustomPlugin(const char* name, int command, const char* text, float a, float b, float c, float d)
{
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary(name);
    if (!library)
        return -1;
    QuvContext& context = QuvEngineState::get().context();
    osg::ref_ptr<QuvCustomPlugin> plugin;
    if (QuvCustomPlugin* loaded = loadedInstance(context.customPlugins, library.get(), [](auto&) { return true; }))
    {
        plugin = loaded->clone();
        plugin->setCommand(command, text, a, b, c, d);
        if (!plugin->createNode())
            return -1;
    }
    else
    {
        plugin = QuvCustomPlugin::load(library.get());
        if (!plugin)
            return -1;
        plugin->setCommand(command, text, a, b, c, d);
        if (!plugin->initialize())
            return -1;
        plugin->setCommand(command, text, a, b, c, d);
        if (!plugin->createNode())
            return -1;
        QuvGlobalState::get().addCapturedLibrary(name);
        std::printf("%-25s\t%s\n", plugin->getRecord().name, plugin->getRecord().description);
        std::fflush(stdout);
    }
    return context.customPlugins.addObject(plugin.get());
}

int Quv::AddCustomChild(const char* name, int index, int parent, int command, const char* text, float a, float b,
                        float c, float d)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const int id = AddCustomPlugin(name, command, text, a, b, c, d);
    if (id < 0)
        return -1;
    osg::ref_ptr<QuvCustomChild> child = new QuvCustomChild;
    child->setPluginID(id);
    child->setModel(QuvEngineState::get().context().customPlugins.get(id)->getNode());
    child->SetFilename(name);
    return AddNode(child.get(), index, parent);
}
