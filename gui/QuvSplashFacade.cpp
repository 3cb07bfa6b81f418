#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvYieldManager.h"
#include "gui/QuvSplashScreenManager.h"

namespace {

// The splash screen lives only while the engine starts, and never in a host's window.
QuvSplashScreenManager* usableSplash(const void* argument)
{
    QuvEngineState& s = QuvEngineState::get();
    if (!s.splashManager || s.running || s.embeddedWindow || !argument)
        return nullptr;
    return s.splashManager.get();
}

} // namespace

bool Quv::Splash_SetImage(const char* fileName)
{
    QuvSplashScreenManager* splash = usableSplash(fileName);
    if (!splash)
        return false;
    QuvYieldScope yield;
    return splash->showImage(fileName);
}

bool Quv::Splash_SetPlugin(const char* library)
{
    QuvSplashScreenManager* splash = usableSplash(library);
    if (!splash)
        return false;
    QuvYieldScope yield;
    return splash->loadSplashPlugin(library);
}

bool Quv::Splash_SetObject(quv::Referenced* object)
{
    // The caller may hand over an object nobody holds yet; it must survive the refusal too.
    osg::ref_ptr<quv::Referenced> held = object;
    QuvSplashScreenManager* splash = usableSplash(object);
    if (!splash)
        return false;
    QuvYieldScope yield;
    return splash->setSplash(object);
}
