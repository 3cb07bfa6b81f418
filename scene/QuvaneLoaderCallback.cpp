#include "scene/QuvaneLoaderCallback.h"

#include "scene/LoaderUtils.h"
#include "scene/PluginLibraries.h"
#include "scene/checks/GuardedRead.h"
#include "scene/checks/ModelChecks.h"

#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/Registry>

namespace {

using ReadResult = osgDB::ReaderWriter::ReadResult;

bool readerAvailable(const std::string& file)
{
    return LoaderUtils::loadReaderForExtension(osgDB::getLowerCaseFileExtension(file));
}

ReadResult notHandled()
{
    return ReadResult(ReadResult::FILE_NOT_HANDLED);
}

// Whether the model file is one its format's reader is known to mishandle;
// the reason is noted for the caller that reports the failed read.
bool refusedModel(const std::string& file, const osgDB::Options* options)
{
    if (!LoaderUtils::hasModelCheck(osgDB::getLowerCaseFileExtension(file)))
        return false;
    const std::string reason = LoaderUtils::modelFileRefusal(osgDB::findDataFile(file, options));
    if (reason.empty())
        return false;
    LoaderUtils::noteRefusal(reason);
    return true;
}

} // namespace

ReadResult QuvaneLoaderCallback::openArchive(const std::string& file, osgDB::ReaderWriter::ArchiveStatus status,
                                             unsigned int indexBlockSize, const osgDB::Options* options)
{
    if (!readerAvailable(file))
        return notHandled();
    return osgDB::Registry::instance()->openArchiveImplementation(file, status, indexBlockSize, options);
}

ReadResult QuvaneLoaderCallback::readObject(const std::string& file, const osgDB::Options* options)
{
    if (!readerAvailable(file))
        return notHandled();
    ReadResult result = osgDB::Registry::instance()->readObjectImplementation(file, options);
    if (result.validObject())
        LoaderUtils::captureResource(file, options);
    return result;
}

ReadResult QuvaneLoaderCallback::readImage(const std::string& file, const osgDB::Options* options)
{
    if (!readerAvailable(file))
        return notHandled();
    ReadResult result = osgDB::Registry::instance()->readImageImplementation(file, options);
    if (result.validImage())
    {
        LoaderUtils::fixDataVariance(result.getImage());
        LoaderUtils::captureResource(file, options);
    }
    return result;
}

ReadResult QuvaneLoaderCallback::readHeightField(const std::string& file, const osgDB::Options* options)
{
    if (!readerAvailable(file))
        return notHandled();
    ReadResult result = osgDB::Registry::instance()->readHeightFieldImplementation(file, options);
    if (result.validHeightField())
        LoaderUtils::captureResource(file, options);
    return result;
}

ReadResult QuvaneLoaderCallback::readNode(const std::string& file, const osgDB::Options* options)
{
    if (!readerAvailable(file))
        return notHandled();
    if (refusedModel(file, options))
        return ReadResult(ReadResult::ERROR_IN_READING_FILE);
    ReadResult result = LoaderUtils::readGuarded(osgDB::getLowerCaseFileExtension(file), [&] {
        return osgDB::Registry::instance()->readNodeImplementation(file, options);
    });
    if (result.validNode())
        LoaderUtils::captureResource(file, options);
    return result;
}

ReadResult QuvaneLoaderCallback::readShader(const std::string& file, const osgDB::Options* options)
{
    if (!readerAvailable(file))
        return notHandled();
    return osgDB::Registry::instance()->readShaderImplementation(file, options);
}

ReadResult QuvaneLoaderCallback::readScript(const std::string& file, const osgDB::Options* options)
{
    if (!readerAvailable(file))
        return notHandled();
    return osgDB::Registry::instance()->readScriptImplementation(file, options);
}
