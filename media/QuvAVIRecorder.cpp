#include "media/QuvAVIRecorder.h"

#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>

bool QuvAVIRecorder::start(const std::string& file, float fps, int width, int height)
{
    const std::string folder = osgDB::getFilePath(file);
    if (!folder.empty() && osgDB::fileType(folder) != osgDB::DIRECTORY)
        return false;
    _file = file;
    _fps = fps;
    _width = width;
    _height = height;
    _frames = 0;
    _recording = true;
    return true;
}
