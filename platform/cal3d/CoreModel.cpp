#include "platform/cal3d/CoreModel.h"

#include <cal3d/cal3d.h>
#include <cal3d/coretrack.h>

#include <osg/Material>
#include <osg/Notify>
#include <osg/Texture2D>
#include <osgDB/ReadFile>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace osgCal3D {

namespace {

// Cal3D's loader and error report are process-wide: one read at a time.
std::mutex& loaderLock()
{
    static std::mutex lock;
    return lock;
}

std::mutex& captureLock()
{
    static std::mutex lock;
    return lock;
}

osg::ref_ptr<ResourceCapture>& installedCapture()
{
    static osg::ref_ptr<ResourceCapture> capture;
    return capture;
}

void capture(const std::string& fileName)
{
    if (osg::ref_ptr<ResourceCapture> current = CoreModel::getResourceCapture())
        current->captureFile(fileName);
}

std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The file's path: as it stands when absolute, else below the folder.
std::string resolve(const std::string& folder, const std::string& file)
{
    const std::string name = withSlashes(file);
    if (name.empty() || name[0] == '/' || folder.empty())
        return name;
    return folder + "/" + name;
}

// The file name without its folder and its last extension.
std::string baseName(const std::string& file)
{
    std::string name = withSlashes(file);
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
    return name;
}

bool failed(const std::string& what, const std::string& file)
{
    osg::notify(osg::WARN) << "** WARNING: Could not read character " << what << " '" << file
                           << "': " << CalError::getLastErrorDescription() << std::endl;
    return false;
}

// Moves the tracks of the loaded animation into the animation that stands
// for it in the core model, whose index scripts already hold.
void moveTracks(CalCoreAnimation& from, CalCoreAnimation& into)
{
    std::list<CalCoreTrack*>& tracks = from.getListCoreTrack();
    for (CalCoreTrack* track : tracks)
        into.addCoreTrack(track);
    tracks.clear();
    into.setDuration(from.getDuration());
}

// Cal3D leaves an animation's tracks behind when the animation goes.
void deleteTracks(CalCoreAnimation& animation)
{
    std::list<CalCoreTrack*>& tracks = animation.getListCoreTrack();
    for (CalCoreTrack* track : tracks)
    {
        track->destroy();
        delete track;
    }
    tracks.clear();
}

osg::Vec4 colour(const CalCoreMaterial::Color& c)
{
    return osg::Vec4(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f);
}

template <class Names>
const char* nameAt(const Names& names, int index)
{
    if (index < 0 || index >= static_cast<int>(names.size()))
        return nullptr;
    return names[static_cast<std::size_t>(index)].c_str();
}

} // namespace

void CoreModel::CalCoreModelDeleter::operator()(CalCoreModel* core) const
{
    for (int i = 0; i < core->getCoreAnimationCount(); ++i)
        if (CalCoreAnimation* animation = core->getCoreAnimation(i))
            deleteTracks(*animation);
    delete core;
}

CoreModel::CoreModel() : _core(new CalCoreModel("osgCal3D"))
{
    _core->setCoreSkeleton(new CalCoreSkeleton);
}

CoreModel::~CoreModel() = default;

void CoreModel::setResourceCapture(ResourceCapture* capture)
{
    std::lock_guard<std::mutex> guard(captureLock());
    installedCapture() = capture;
}

osg::ref_ptr<ResourceCapture> CoreModel::getResourceCapture()
{
    std::lock_guard<std::mutex> guard(captureLock());
    return installedCapture();
}

bool CoreModel::loadConfigurationFile(const std::string& path, int loadAnimationsOnFirstUse, const osgDB::Options*)
{
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in)
    {
        osg::notify(osg::WARN) << "** WARNING: Could not open character file '" << path << "'" << std::endl;
        return false;
    }
    capture(path);
    _fileName = path;
    const std::vector<ConfigurationEntry> entries = parseConfiguration(in);

    std::string folder = folderOf(withSlashes(path));
    for (const ConfigurationEntry& entry : entries)
    {
        if (entry.key == "path")
            folder = resolve(folder, entry.value);
        else if (entry.key == "scale" && !parseFloat(entry.value, _scale))
            osg::notify(osg::WARN) << "** WARNING: Character file '" << path << "' line " << entry.line
                                   << ": scale is not a number" << std::endl;
    }
    std::lock_guard<std::mutex> guard(loaderLock());
    if (!loadEntries(folder, entries, loadAnimationsOnFirstUse == 1))
        return false;
    for (int i = 0; i < _core->getCoreMaterialCount(); ++i)
    {
        _core->createCoreMaterialThread(i);
        _core->setCoreMaterialId(i, 0, i);
        _materials.push_back(makeMaterialStateSet(i, folder));
    }
    if (_scale != 1.0f && _scale > 0.0f)
        _core->scale(_scale);
    return true;
}

bool CoreModel::loadEntries(const std::string& folder, const std::vector<ConfigurationEntry>& entries,
                            bool onFirstUse)
{
    // The skeleton comes first: meshes and animations name its bones.
    bool skeleton = false;
    for (const ConfigurationEntry& entry : entries)
        if (entry.key == "skeleton")
        {
            const std::string file = resolve(folder, entry.value);
            capture(file);
            if (!_core->loadCoreSkeleton(file))
                return failed("skeleton", file);
            skeleton = true;
        }
    if (!skeleton)
    {
        osg::notify(osg::WARN) << "** WARNING: Character file '" << _fileName << "' names no skeleton" << std::endl;
        return false;
    }
    for (const ConfigurationEntry& entry : entries)
    {
        bool ok = true;
        if (entry.key == "mesh")
            ok = loadMesh(resolve(folder, entry.value));
        else if (entry.key == "animation")
            ok = loadAnimation(resolve(folder, entry.value), onFirstUse);
        else if (entry.key == "material")
            ok = loadMaterial(resolve(folder, entry.value));
        else if (entry.key == "morph")
            ok = loadMorph(folder, entry.value);
        else if (entry.key != "skeleton" && entry.key != "path" && entry.key != "scale")
            _variables[entry.key] = entry.value;
        if (!ok)
            return false;
    }
    return true;
}

bool CoreModel::loadMesh(const std::string& file)
{
    capture(file);
    const std::string name = baseName(file);
    if (_core->loadCoreMesh(file, name) < 0)
        return failed("mesh", file);
    _meshNames.push_back(name);
    return true;
}

bool CoreModel::loadAnimation(const std::string& file, bool onFirstUse)
{
    const std::string name = baseName(file);
    if (onFirstUse)
    {
        CalCoreAnimationPtr standIn = new CalCoreAnimation;
        standIn->setName(name);
        standIn->setFilename(file);
        const int id = _core->addCoreAnimation(standIn.get());
        _core->addAnimationName(name, id);
        _animations.push_back(Animation{name, file, false, false});
        return true;
    }
    capture(file);
    if (_core->loadCoreAnimation(file, name) < 0)
        return failed("animation", file);
    _animations.push_back(Animation{name, file, true, false});
    return true;
}

bool CoreModel::loadMaterial(const std::string& file)
{
    capture(file);
    if (_core->loadCoreMaterial(file, baseName(file)) < 0)
        return failed("material", file);
    return true;
}

bool CoreModel::loadMorph(const std::string& folder, const std::string& value)
{
    std::istringstream words(value);
    std::string name, mesh, target;
    words >> name >> mesh;
    std::getline(words >> std::ws, target);
    const int meshId = getMeshID(mesh);
    if (name.empty() || meshId < 0 || target.empty())
    {
        osg::notify(osg::WARN) << "** WARNING: Character file '" << _fileName << "': morph '" << value
                               << "' needs a name, a mesh of the file and a target file" << std::endl;
        return false;
    }
    const std::string file = resolve(folder, target);
    capture(file);
    CalCoreMeshPtr targetMesh = CalLoader::loadCoreMesh(file);
    if (!targetMesh)
        return failed("morph target", file);
    const int morphTarget = _core->getCoreMesh(meshId)->addAsMorphTarget(targetMesh.get());
    if (morphTarget < 0)
        return failed("morph target", file);
    auto* animation = new CalCoreMorphAnimation;
    animation->addMorphTarget(meshId, morphTarget);
    _core->addCoreMorphAnimation(animation);
    _morphNames.push_back(name);
    return true;
}

osg::ref_ptr<osg::StateSet> CoreModel::makeMaterialStateSet(int coreMaterialId, const std::string& folder)
{
    CalCoreMaterial* source = _core->getCoreMaterial(coreMaterialId);
    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setAmbient(osg::Material::FRONT_AND_BACK, colour(source->getAmbientColor()));
    material->setDiffuse(osg::Material::FRONT_AND_BACK, colour(source->getDiffuseColor()));
    material->setSpecular(osg::Material::FRONT_AND_BACK, colour(source->getSpecularColor()));
    material->setShininess(osg::Material::FRONT_AND_BACK, std::min(std::max(source->getShininess(), 0.0f), 128.0f));
    state->setAttributeAndModes(material.get());
    if (source->getMapCount() > 0 && !source->getMapFilename(0).empty())
    {
        const std::string file = resolve(folder, source->getMapFilename(0));
        capture(file);
        if (osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(file))
        {
            osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
            texture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
            texture->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
            state->setTextureAttributeAndModes(0, texture.get());
        }
        else
            osg::notify(osg::WARN) << "** WARNING: Could not read character texture '" << file << "'" << std::endl;
    }
    return state;
}

const char* CoreModel::getVariable(const std::string& name, const char* defaultValue) const
{
    auto found = _variables.find(name);
    return found == _variables.end() ? defaultValue : found->second.c_str();
}

const char* CoreModel::getAnimationName(int index) const
{
    if (index < 0 || index >= getAnimationCount())
        return nullptr;
    return _animations[static_cast<std::size_t>(index)].name.c_str();
}

int CoreModel::getAnimationID(const std::string& name) const
{
    for (std::size_t i = 0; i < _animations.size(); ++i)
        if (_animations[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool CoreModel::ensureAnimationLoaded(int index)
{
    if (index < 0 || index >= getAnimationCount())
        return false;
    Animation& animation = _animations[static_cast<std::size_t>(index)];
    if (animation.loaded || animation.failed)
        return animation.loaded;
    capture(animation.file);
    std::lock_guard<std::mutex> guard(loaderLock());
    CalCoreAnimationPtr read = CalLoader::loadCoreAnimation(animation.file, _core->getCoreSkeleton());
    if (!read)
    {
        animation.failed = true;
        return failed("animation", animation.file);
    }
    if (_scale != 1.0f && _scale > 0.0f)
        read->scale(_scale);
    moveTracks(*read, *_core->getCoreAnimation(index));
    animation.loaded = true;
    return true;
}

const char* CoreModel::getMeshName(int index) const { return nameAt(_meshNames, index); }

int CoreModel::getMeshID(const std::string& name) const
{
    auto found = std::find(_meshNames.begin(), _meshNames.end(), name);
    return found == _meshNames.end() ? -1 : static_cast<int>(found - _meshNames.begin());
}

const char* CoreModel::getMorphName(int index) const { return nameAt(_morphNames, index); }

int CoreModel::getMorphID(const std::string& name) const
{
    auto found = std::find(_morphNames.begin(), _morphNames.end(), name);
    return found == _morphNames.end() ? -1 : static_cast<int>(found - _morphNames.begin());
}

osg::StateSet* CoreModel::getMaterialStateSet(int coreMaterialId) const
{
    if (coreMaterialId < 0 || coreMaterialId >= static_cast<int>(_materials.size()))
        return nullptr;
    return _materials[static_cast<std::size_t>(coreMaterialId)].get();
}

} // namespace osgCal3D
