#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvYieldManager.h"
#include "gui/QuvSplashScreenManager.h"

#include <osg/Image>
#include <osgDB/DynamicLibrary>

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

// Only the file or the library is read unlocked for other script threads;
// the splash, which may end meanwhile, is looked up again after.
bool Quv::Splash_SetImage(const char* fileName)
{
    if (!usableSplash(fileName))
        return false;
    if (QuvSplashScreenManager::namesPlugin(fileName))
        return Splash_SetPlugin(fileName);
    osg::ref_ptr<osg::Image> image;
    {
        QuvYieldScope yield;
        image = QuvSplashScreenManager::readImage(fileName);
    }
    QuvSplashScreenManager* splash = usableSplash(fileName);
    return splash && splash->showImage(image.get());
}

bool Quv::Splash_SetPlugin(const char* library)
{
    if (!usableSplash(library))
        return false;
    osg::ref_ptr<osgDB::DynamicLibrary> loaded;
    {
        QuvYieldScope yield;
        loaded = QuvSplashScreenManager::loadLibrary(library);
    }
    QuvSplashScreenManager* splash = usableSplash(library);
    return splash && splash->installSplashPlugin(library, loaded.get());
}

bool Quv::Splash_SetObject(quv::Referenced* object)
{
    // The caller may hand over an object nobody holds yet; it must survive the refusal too.
    osg::ref_ptr<quv::Referenced> held = object;
    QuvSplashScreenManager* splash = usableSplash(object);
    if (!splash)
        return false;
    return splash->setSplash(object);
}
