#include "platform/media/FFmpegLibraries.h"

#include <dlfcn.h>

namespace quv {
namespace media {

namespace {

struct Loaded
{
    FFmpegLibraries functions;
    bool complete = false;
    std::string error;
};

// Opens one library by its soname (kept open for the life of the process).
void* openLibrary(const char* soname, std::string& error)
{
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle && error.empty())
        error = dlerror();
    return handle;
}

template <typename Function> void find(void* library, const char* name, Function& function, std::string& error)
{
    if (!library)
        return;
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function && error.empty())
        error = std::string("FFmpeg has no function ") + name;
}

Loaded load()
{
    Loaded loaded;
    std::string& error = loaded.error;
    FFmpegLibraries& f = loaded.functions;
    // Each library's soname carries the major version of its header.
    void* avutil = openLibrary("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), error);
    void* swresample = openLibrary("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR), error);
    void* swscale = openLibrary("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), error);
    void* avcodec = openLibrary("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), error);
    void* avformat = openLibrary("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), error);
    // Each list of functions is looked up in its own library.
    void* library = nullptr;
#define QUV_FFMPEG_FIND(name) find(library, #name, f.name, error);
    library = avutil;
    QUV_FFMPEG_AVUTIL(QUV_FFMPEG_FIND)
    library = swresample;
    QUV_FFMPEG_SWRESAMPLE(QUV_FFMPEG_FIND)
    library = swscale;
    QUV_FFMPEG_SWSCALE(QUV_FFMPEG_FIND)
    library = avcodec;
    QUV_FFMPEG_AVCODEC(QUV_FFMPEG_FIND)
    library = avformat;
    QUV_FFMPEG_AVFORMAT(QUV_FFMPEG_FIND)
#undef QUV_FFMPEG_FIND
    loaded.complete = error.empty();
    return loaded;
}

const Loaded& loadedOnce()
{
    static const Loaded loaded = load();
    return loaded;
}

} // namespace

const FFmpegLibraries* ffmpegLibraries()
{
    const Loaded& loaded = loadedOnce();
    return loaded.complete ? &loaded.functions : nullptr;
}

std::string ffmpegLoadError() { return loadedOnce().error; }

} // namespace media
} // namespace quv
