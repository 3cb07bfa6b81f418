#pragma once
// osgCal3D::CoreModel: the shared part of a character, a Cal3D core model
// (skeleton, meshes, animations, materials, morphs) read from a character
// configuration file (platform/cal3d/ConfigurationFile.h), whose keys are:
//   skeleton, mesh, animation, material  a file, relative to the configuration
//       file's folder or to the folder of "path="; meshes and animations are
//       named after their file's base name; Cal3D picks XML (.xsf, .xmf, .xaf,
//       .xrf) or binary by the extension;
//   path   the folder of the files (relative to the configuration file's);
//   scale  a factor applied to the whole core model;
//   morph  "<name> <mesh> <target mesh file>": a target mesh of the mesh's
//          topology, blended by the morph of that name;
//   any other key is a variable (getVariable).
// Material i becomes material thread i of set 0; its colours and first map
// (a texture read through osgDB) become a state set that every model shares.
//
// Loading runs on any one thread at a time per core model (the asynchronous
// loader's worker reads core models too); Cal3D's loader keeps global state,
// so every file read of the process is serialised here. Once loaded, a core
// model is read by the main thread's models; only ensureAnimationLoaded
// changes it afterwards, on the main thread.

#include "platform/cal3d/ConfigurationFile.h"
#include "platform/cal3d/ResourceCapture.h"

#include <osg/Object>
#include <osg/StateSet>
#include <osg/ref_ptr>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CalCoreModel;
namespace osgDB {
class Options;
}

namespace osgCal3D {

class CoreModel : public osg::Object
{
public:
    // An empty core model: a skeleton without bones, nothing else. A model
    // over it is a valid placeholder that draws nothing.
    CoreModel();

    osg::Object* cloneType() const override { return new CoreModel; }
    // Core models are shared, never copied: null.
    osg::Object* clone(const osg::CopyOp&) const override { return nullptr; }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const CoreModel*>(object) != nullptr;
    }
    const char* libraryName() const override { return "osgCal3D"; }
    const char* className() const override { return "CoreModel"; }

    // Reads the configuration file and everything it names into this (empty)
    // core model; with loadAnimationsOnFirstUse 1 an animation file is read
    // by ensureAnimationLoaded, with 0 at once. False, with a warning saying
    // what failed, when the file cannot be opened, names no skeleton, or a
    // file it names cannot be read; the core model is then unusable. The
    // options are not used.
    bool loadConfigurationFile(const std::string& path, int loadAnimationsOnFirstUse, const osgDB::Options* options);

    // The variable's value (a pointer into this core model); the default
    // itself when the file set no such variable.
    const char* getVariable(const std::string& name, const char* defaultValue) const;

    // Hands every file opened from now on to the capture (null: nobody).
    static void setResourceCapture(ResourceCapture* capture);
    static osg::ref_ptr<ResourceCapture> getResourceCapture();

    // The Cal3D core model (never null).
    CalCoreModel* getCalCoreModel() const { return _core.get(); }
    // The configuration file's path; empty for an empty core model.
    const std::string& getFileName() const { return _fileName; }

    int getAnimationCount() const { return static_cast<int>(_animations.size()); }
    // The animation's name; null out of range.
    const char* getAnimationName(int index) const;
    // The index of the named animation; -1 when there is none.
    int getAnimationID(const std::string& name) const;
    // Reads the animation's file when it was left for its first use; true
    // when the animation is loaded, false out of range or when its file
    // cannot be read (warned once).
    bool ensureAnimationLoaded(int index);

    int getMeshCount() const { return static_cast<int>(_meshNames.size()); }
    // The mesh's name; null out of range.
    const char* getMeshName(int index) const;
    // The index of the named mesh; -1 when there is none.
    int getMeshID(const std::string& name) const;

    int getMorphCount() const { return static_cast<int>(_morphNames.size()); }
    // The morph's name; null out of range.
    const char* getMorphName(int index) const;
    // The index of the named morph; -1 when there is none.
    int getMorphID(const std::string& name) const;

    // The state set of the Cal3D material; null out of range.
    osg::StateSet* getMaterialStateSet(int coreMaterialId) const;

protected:
    ~CoreModel() override;

private:
    struct Animation
    {
        std::string name;
        std::string file;
        bool loaded;
        bool failed;
    };
    struct CalCoreModelDeleter
    {
        void operator()(CalCoreModel* core) const;
    };

    bool loadEntries(const std::string& folder, const std::vector<ConfigurationEntry>& entries,
                     bool onFirstUse);
    bool loadMesh(const std::string& file);
    bool loadAnimation(const std::string& file, bool onFirstUse);
    bool loadMaterial(const std::string& file);
    bool loadMorph(const std::string& folder, const std::string& value);
    osg::ref_ptr<osg::StateSet> makeMaterialStateSet(int coreMaterialId, const std::string& folder);

    std::unique_ptr<CalCoreModel, CalCoreModelDeleter> _core;
    std::string _fileName;
    float _scale = 1.0f;
    std::vector<Animation> _animations;
    std::vector<std::string> _meshNames;
    std::vector<std::string> _morphNames;
    std::vector<osg::ref_ptr<osg::StateSet>> _materials;
    std::map<std::string, std::string> _variables;
};

} // namespace osgCal3D
