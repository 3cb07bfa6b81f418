#pragma once
// LoaderUtils: the model and image readers shared by every read of the engine,
// the buffer readers, the saver, the registry options every read inherits,
// the loader's start-up and the load handler.
//
// Reads go through OpenSceneGraph's reader plug-ins and the engine's read-file
// callback, which loads the reader of a file's extension only from the
// installation's library folders or OpenSceneGraph's own plug-in folder and
// fails the read as not handled when there is none there.
//
// Threads: the readers run on the main thread or on the asynchronous loader's
// worker; a read without options of its caller works on a private copy of
// the registry's options (the buffer readers use them read-only), so shared
// options are never changed. The post-load walk does not call the load
// handler itself: it records the calls, and the caller replays them on the
// main thread before the model is placed. initLoader, setLoadHandler and
// saveModel belong to the main thread.

#include <osg/Vec3f>
#include <osg/ref_ptr>
#include <osgDB/ReaderWriter>

#include <string>
#include <vector>

namespace osg {
class Image;
class LightSource;
class Node;
class Object;
} // namespace osg
namespace osgDB {
class Options;
}

namespace LoaderUtils {

// The scene-settings block a model root can carry: values for the whole scene
// while the model is in it. Every field is zero until read.
struct SceneSettings
{
    int version = 0;
    int fogMode = 0;
    double fogDensity = 0.0;
    double fogStart = 0.0;
    double fogEnd = 0.0;
    osg::Vec3f fogColor;
    osg::Vec3f ambientColor;
    int diffuseModel = 0;
    int specularModel = 0;
};

// What the engine does with what the post-load walk finds in a model.
class LoadHandler : public osg::Referenced
{
public:
    // A light source of a loaded model (one that was not removed).
    virtual void lightSourceLoaded(osg::LightSource* lightSource) = 0;
    // The model's root carries a scene-settings block.
    virtual void applySceneSettings(osg::Node* root, const SceneSettings& settings) = 0;
    // A loaded state set carries an effect composer (attribute type 2000).
    virtual void effectComposerLoaded() = 0;

protected:
    ~LoadHandler() override = default;
};

// The load-handler calls of one load, in the order the walk made them. The
// walk may run on the loader's worker; replay belongs to the main thread.
class LoadHandlerCalls
{
public:
    void lightSourceLoaded(osg::LightSource* lightSource);
    void applySceneSettings(osg::Node* root, const SceneSettings& settings);
    void effectComposerLoaded();
    // Hands every recorded call, in order, to the installed handler (dropped
    // when none is installed) and forgets them.
    void replay();
    // True when nothing is recorded.
    bool empty() const { return _calls.empty(); }

private:
    struct Call
    {
        int kind;
        osg::ref_ptr<osg::Node> node;
        SceneSettings settings;
    };
    std::vector<Call> _calls;
};

// --- Start-up and handler ---

// Prepares the registry once for the installation folder (ending in '/'):
// data paths (the working directory first, then <install>resources, then the
// ";"-separated "quv.resource.path" folders), library folders
// (<install>bin, <install>plug-ins, <install>bin/osgPlugins-<version> and
// OpenSceneGraph's own plug-in folder, nothing else), the option string of
// "quv.resource.loaderOption", the "wrl" alias, the read-file callback, cache
// hint 63 and no KD-trees. Returns the registry's global options.
osgDB::Options* initLoader(const std::string& installDirectory);
// The installation folder handed to initLoader; empty before.
const std::string& getInstallDirectory();
// Installs the load handler (a reference is kept, the old one released); null removes it.
void setLoadHandler(LoadHandler* handler);
// The installed load handler, or null.
LoadHandler* getLoadHandler();
// Stores the object-cache hint in the registry's global options.
void setObjectCacheHint(int hint);

// --- Options ---

// The registry's global reader options, created and installed when the registry has none.
osgDB::Options* getRegistryOptions();
// A new shallow copy of the registry's global options.
osgDB::Options* cloneRegistryOptions();

// --- Reading ---

// Reads a model, runs the post-load walk and wraps it for the engine's frame
// (flags: the load flags; 0x3 frame mode, 0x80 Collada unit
// scale, 0x2000, 0x4000, 0x8000 walk options). Null options read with a
// private copy of the registry's without node caching. With calls the handler
// calls are recorded there; without, they are replayed on the calling thread
// at the end. Failure only through the result.
osgDB::ReaderWriter::ReadResult readModelFile(const char* file, int flags, osgDB::Options* options,
                                              LoadHandlerCalls* calls = nullptr);
// Reads an image (a video stream starts looping). Null options read with a
// private copy of the registry's without image caching. Failure only through the result.
osgDB::ReaderWriter::ReadResult readImageFile(const char* file, osgDB::Options* options);
// Reads a model from bytes; the name only picks the reader by its extension.
// Readers that cannot read streams get a temporary file with flag 0x100.
// Errors are logged ("** ERROR: ...") and returned. Never scaled to metres.
osgDB::ReaderWriter::ReadResult readModelFromBuffer(const char* name, const char* buffer, unsigned int length,
                                                    int flags, osgDB::Options* options,
                                                    LoadHandlerCalls* calls = nullptr);
// Reads an image from bytes; errors are logged and returned.
osgDB::ReaderWriter::ReadResult readImageFromBuffer(const char* name, const char* buffer, unsigned int length,
                                                    osgDB::Options* options);

// Shares the node's state sets and textures through the registry's
// shared-state manager (nothing without one). Calls from the main thread and
// the loader's worker take turns: the manager keeps per-call state.
void shareState(osg::Node* node);
// UNSPECIFIED data variance becomes STATIC; null is ignored.
void fixDataVariance(osg::Object* object);
// fixDataVariance; an image stream is set looping and started.
void prepareImage(osg::Image* image);
// Records the file (its found path, else the name) while resource capture is on.
void captureResource(const std::string& file, const osgDB::Options* options);

// --- Post-load walk and coordinate frame ---

// Adapts a freshly read model to the engine (names, variances, images,
// animation callbacks, backgrounds, light sources, scene settings) and
// returns the node that stands for it: the root, or the eye-point transform
// that replaced a background root. Handler calls go to calls.
osg::ref_ptr<osg::Node> processLoadedModel(osg::Node* root, int flags, osgDB::Options* options,
                                           LoadHandlerCalls* calls);
// 1 for the extensions "wrl", "bsp", "fbx" and "cfg" (any case), else 2.
int getDefaultFrameMode(const char* file);
// True when the model carries an engine marker ("__QUVANE_EXPORT__" user
// object, a node named "__QUVANE_YUP_XFORM__" or "__QUVANE_NODE__") anywhere.
bool hasCoordFrameMarker(osg::Node* model);
// The model, or a static wrapper holding it: named "__QUVANE_NODE__" with the
// -90 degree x rotation in mode 2 without a marker, and scaled by a unit
// scale other than 1 (unnamed when it only scales).
osg::ref_ptr<osg::Node> applyCoordinateFrame(osg::Node* model, int mode, float unitScale);

// --- Saving and scene settings ---

// Marks the node "__QUVANE_EXPORT__" and writes a copy of it without the
// engine's run-time additions; the writer's result. An extension without a
// writer in the allowed folders gives FILE_NOT_HANDLED. The copy is made
// first, with the bracket closed; the write runs inside a yield bracket,
// while other script threads may change or remove the node.
osgDB::ReaderWriter::WriteResult saveModel(osg::Node* node, const char* file);
// True when the root carries a "__QUVANE_SCENE_SETTINGS__" block; fills the
// fields whose keys are present with their type.
bool readSceneSettings(osg::Node* root, SceneSettings& settings);

// --- File names ---

// The lower-case extension of a file name; a name without a dot is its own extension.
std::string getFileExtension(const std::string& fileName);
// A new empty file (mode 0600, made exclusively) in the temporary folder whose
// name carries the file's extension; its path, or empty text on failure. The
// caller removes it.
std::string makeTempFileName(const std::string& file);

} // namespace LoaderUtils
