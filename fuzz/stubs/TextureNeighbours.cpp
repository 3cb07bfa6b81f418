// The neighbours of textures for the texture-data fuzz target, which makes
// textures without an engine, a scene or a graphics context: no file is read,
// no texture quad or render node exists to be told of a change, and no thread
// has a graphics state to read a texture back with.

#include "core/QuvOptions.h"
#include "effects/textures/TextureReadBack.h"
#include "render/QuvRenderNode.h"
#include "scene/LoaderUtils.h"
#include "scene/TexQuadVisitors.h"
#include "scene/ThreadStates.h"

namespace LoaderUtils {

osgDB::ReaderWriter::ReadResult readImageFile(const char*, osgDB::Options*)
{
    return osgDB::ReaderWriter::ReadResult::FILE_NOT_HANDLED;
}

osgDB::ReaderWriter::ReadResult readImageFromBuffer(const char*, const char*, unsigned int, osgDB::Options*)
{
    return osgDB::ReaderWriter::ReadResult::FILE_NOT_HANDLED;
}

std::string getFileExtension(const std::string&) { return std::string(); }

} // namespace LoaderUtils

int QuvOptions::getInt(const char*, int defaultValue) const { return defaultValue; }

void QuvRenderNode::textureChanged(QuvTexture*) {}

void dirtyTextureQuads(osg::StateSet*) {}

osg::State* getStateForCurrentThread() { return nullptr; }

osg::Image* readTextureImage(osg::Texture*, osg::State*, int, int) { return nullptr; }
