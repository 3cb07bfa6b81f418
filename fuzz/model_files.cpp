// Model files through the engine's own read path. The first byte picks the
// format and whether the rest comes as a buffer or as a file: buffers go
// through LoaderUtils::readModelFromBuffer (a temporary file for the readers
// that take no stream), files through LoaderUtils::readModelFile and the
// engine's read-file callback. Both run the model checks before a reader and
// the post-load walk and frame fix-up after it. The readers are the scene
// graph's own plug-ins, not instrumented: what shows here is a crash or a
// hang, not a silent bad read.

#include "scene/LoaderUtils.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvaneLoaderCallback.h"

#include <osg/Notify>
#include <osgDB/Registry>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const char* const kExtensions[] = {"ply", "obj", "stl", "3ds", "ac", "x", "lwo", "md2", "dxf", "osgt"};
const unsigned kFormats = sizeof kExtensions / sizeof kExtensions[0];

class Silence : public osg::NotifyHandler
{
public:
    void notify(osg::NotifySeverity, const char*) override {}
};

// A private folder for the files.
std::string folder;

} // namespace

// The scene graph's reader plug-ins leak on most files, and a leak search
// after every input would slow the target to a crawl: the engine's own read
// path is searched for leaks by the sanitizer build's tests instead.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    osg::setNotifyHandler(new Silence);
    // As the loader's start-up does: readers from the allowed folders only
    // (OpenSceneGraph's own here), every read through the engine's callback.
    LoaderUtils::setLibraryFolders("/nonexistent/");
    osgDB::Registry* registry = osgDB::Registry::instance();
    registry->setFindFileCallback(new LoaderUtils::LibraryFindFileCallback);
    registry->setReadFileCallback(new QuvaneLoaderCallback);
    char path[] = "/tmp/quvfuzz-models-XXXXXX";
    if (!::mkdtemp(path))
        std::abort();
    folder = path;
    std::atexit([] { ::rmdir(folder.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string name = std::string("model.") + kExtensions[data[0] % kFormats];
    const bool asFile = (data[0] / kFormats) % 2 == 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    LoaderUtils::LoadHandlerCalls calls;
    if (!asFile)
    {
        LoaderUtils::readModelFromBuffer(name.c_str(), bytes, static_cast<unsigned>(size - 1), 0x100, nullptr, &calls);
        return 0;
    }
    const std::string file = folder + "/" + name;
    std::ofstream(file, std::ios::binary).write(bytes, static_cast<std::streamsize>(size - 1));
    LoaderUtils::readModelFile(file.c_str(), 0, nullptr, &calls);
    ::unlink(file.c_str());
    return 0;
}
