// Loading avatars: the core-model cache, the resource capture, and the
// facade's AddAvatar.

#include "anim/QuvAvatar.h"

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvYieldManager.h"
#include "gui/QuvSplashScreenManager.h"
#include "scene/LoaderUtils.h"
#include "scene/QuvAsyncLoadManager.h"

#include <osg/Notify>
#include <osgDB/FileUtils>
#include <osgDB/Registry>

namespace {

// Hands every file the character library opens to the engine's captured
// resources (recorded only while capture is on). One for the process.
class QuvAvatarResourceCapture : public osgCal3D::ResourceCapture
{
public:
    void captureFile(const std::string& fileName) override
    {
        QuvGlobalState::get().addCapturedResource(fileName);
    }
};

osg::ref_ptr<osgCal3D::CoreModel> cachedCoreModel(const std::string& resolved)
{
    osg::ref_ptr<osg::Object> cached = osgDB::Registry::instance()->getRefFromObjectCache(resolved);
    return dynamic_cast<osgCal3D::CoreModel*>(cached.get());
}

} // namespace

osg::ref_ptr<osgCal3D::CoreModel> QuvAvatar::loadCoreModel(const std::string& resolved, int flags)
{
    if (osg::ref_ptr<osgCal3D::CoreModel> cached = cachedCoreModel(resolved))
        return cached;
    osg::ref_ptr<osgCal3D::CoreModel> core = new osgCal3D::CoreModel;
    if (!core->loadConfigurationFile(resolved, (flags & 0x40) ? 1 : 0, nullptr))
        return nullptr;
    osgDB::Registry::instance()->addEntryToObjectCache(resolved, core.get(), 0.0);
    return core;
}

bool QuvAvatar::loadFile(const char* file, int flags)
{
    const std::string name = file ? file : "";
    const std::string resolved = osgDB::findDataFile(name);
    if (resolved.empty())
    {
        osg::notify(osg::FATAL) << "** ERROR: Could not find avatar file: " << name << std::endl;
        return false;
    }
    osg::ref_ptr<osgCal3D::CoreModel> core = cachedCoreModel(resolved);
    if (core)
        osg::notify(osg::INFO) << "** INFO: Loading avatar file '" << name << "' from cache" << std::endl;
    else
    {
        if (QuvGlobalState::get().captureOn && !osgCal3D::CoreModel::getResourceCapture())
            osgCal3D::CoreModel::setResourceCapture(new QuvAvatarResourceCapture);
        core = (flags & 0x20) ? osg::ref_ptr<osgCal3D::CoreModel>(new osgCal3D::CoreModel) : loadCoreModel(resolved, flags);
        if (!core)
            return false;
    }
    osg::ref_ptr<osgCal3D::Model> model = new osgCal3D::Model(core.get());
    _coreModel = core;
    _characterModel = model;
    attachRecord(model.get(), new AvatarIdRecord);
    applyTimeScale();
    _filePath = resolved;
    return true;
}

bool QuvAvatar::load(const char* file, int flags)
{
    bool loaded = false;
    {
        // Only the reading runs unlocked: the steps after it change the
        // engine's tables and graph.
        QuvYieldScope yield;
        loaded = loadFile(file, flags);
    }
    if (loaded)
        rebuildScene(true);
    return loaded;
}

int Quv::AddAvatar(int index, int parent, const char* file, int flags)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const std::string name = file ? file : "";
    Log_Print(-1, "Loading File: %s\n", name.c_str());
    osg::ref_ptr<QuvAvatar> avatar = new QuvAvatar;
    avatar->SetFilename(name.c_str());
    if (!avatar->load(name.c_str(), flags))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load avatar file: " << name << std::endl;
        avatar = nullptr;
        clearSplashStatus();
        return -1;
    }
    if (flags & 0x20)
        QuvAsyncLoadManager::get().loadAvatar(avatar.get(), name.c_str(), flags);
    else
    {
        if (Option_GetInt("quv.texture.share", 1) != 0)
            LoaderUtils::shareState(avatar->getModel());
        if (int hint = Option_GetInt("quv.model.hint", 0))
            avatar->Hint(hint, nullptr, 4);
        if (flags & 0x1e00)
            avatar->GenerateEffects(nullptr, flags, "", 4);
    }
    const int id = AddNode(avatar.get(), index, parent);
    clearSplashStatus();
    return id;
}
