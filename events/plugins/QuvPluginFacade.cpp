#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFuncUpdater.h"
#include "events/plugins/ExtensionObjects.h"
#include "events/plugins/QuvExtensionHandler.h"
#include "events/plugins/QuvImageGen.h"
#include "events/plugins/QuvPlugin.h"

namespace {

// Runs f on every object of the table in every context, in context and then
// id order. Entries added meanwhile are visited in the same pass; each
// object is held while f runs, so a handler may release it safely.
template <class Table, class F>
void forEachInContexts(Table QuvContext::*table, F f)
{
    QuvEngineState::get().contexts.forEach([&](int, QuvContext* context) {
        (context->*table).forEach([&](int, auto* object) {
            osg::ref_ptr<std::remove_pointer_t<decltype(object)>> hold = object;
            f(*object);
        });
    });
}

} // namespace

void Quv::ensurePluginTask()
{
    QuvFuncUpdater::ensureTask(*this, QuvEngineState::get().pluginTask, &Quv::Plugin_Update, -50);
}

// All sensors of all contexts before any image generator, and so on.
void Quv::Plugin_Update(const quv::Event& event)
{
    forEachInContexts(&QuvContext::sensors, [](QuvPlugin& sensor) {
        if (sensor.getKind() == QuvPlugin::Sensor)
            sensor.update();
    });
    forEachInContexts(&QuvContext::imageGenerators, [](QuvImageGen& generator) { generator.update(); });
    forEachInContexts(&QuvContext::extensions, [&event](QuvExtensionHandler& handler) {
        if (osg::ref_ptr<quv::Extension> extension = handler.getExtension())
            extension->update(event);
    });
    forEachInContexts(&QuvContext::extensionSensors, [&event](quv::ExtensionSensor& sensor) { sensor.update(event); });
}
