// The CustomNode_ members of the facade: custom nodes and their plug-ins.

#include "core/Quv.h"

#include "events/plugins/QuvCustomPlugin.h"
#include "scene/QuvCustomChild.h"
#include "scene/QuvFacadeLookup.h"

namespace {

constexpr int kCustomChildKind = 4;

// The plug-in attached to the custom node of the id; null for anything else.
QuvCustomPlugin* pluginOf(Quv& engine, int id)
{
    return QuvEngineState::get().context().customPlugins.get(engine.CustomNode_GetPluginID(id));
}

} // namespace

int Quv::CustomNode_GetPluginID(int id)
{
    return quvNodeResult(id, -1, [](QuvNode& node) {
        auto* custom = node.GetType() == kCustomChildKind ? dynamic_cast<QuvCustomChild*>(&node) : nullptr;
        return custom ? custom->getPluginID() : -1;
    });
}

void Quv::CustomNode_Command(int id, int command, const char* text, float a, float b, float c, float d)
{
    if (QuvCustomPlugin* plugin = pluginOf(*this, id))
    {
        plugin->setCommand(command, text, a, b, c, d);
        plugin->sendCommand();
    }
}

const float* Quv::CustomNode_GetData(int id, int& count)
{
    QuvCustomPlugin* plugin = pluginOf(*this, id);
    if (!plugin)
        return nullptr;
    count = plugin->getDataCount();
    return plugin->getData();
}
