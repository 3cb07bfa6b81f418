// The model and image readers over memory buffers.

#include "scene/LoaderUtils.h"

#include "platform/TempFile.h"
#include "scene/MemoryStream.h"
#include "scene/PluginLibraries.h"
#include "scene/checks/GuardedRead.h"
#include "scene/checks/ModelChecks.h"

#include <osg/Notify>
#include <osgDB/FileNameUtils>
#include <osgDB/Options>
#include <osgDB/Registry>

#include <vector>

namespace {

using ReadResult = osgDB::ReaderWriter::ReadResult;

ReadResult failure(const std::string& logLine, const char* message)
{
    osg::notify(osg::FATAL) << "** ERROR: " << logLine << std::endl;
    return ReadResult(message);
}

// The checks both buffer readers make; the reader for the name's extension,
// or null with the failure in result.
osgDB::ReaderWriter* readerForBuffer(const std::string& name, const char* buffer, std::string& extension,
                                     ReadResult& result)
{
    if (!buffer)
    {
        result = failure("Cannot load '" + name + "' from empty buffer", "Cannot load from empty buffer");
        return nullptr;
    }
    extension = LoaderUtils::getFileExtension(name);
    if (extension.empty())
    {
        result = failure("'" + name + "' must contain an extension for loading from buffer",
                         "Extension must be specified to load from buffer");
        return nullptr;
    }
    // Looking the reader up loads a missing plug-in by a relative name, so it
    // is loaded from the allowed folders first or not at all.
    osgDB::ReaderWriter* reader = LoaderUtils::loadReaderForExtension(extension)
                                      ? osgDB::Registry::instance()->getReaderWriterForExtension(extension)
                                      : nullptr;
    if (!reader)
        result = failure("Cannot load '" + name + "' from buffer because extension is not supported",
                         "Extension does not support loading from buffer");
    return reader;
}

// What both buffer readers start from: the buffer's name, the options to read
// with (the registry's when none are given), the name's extension and its
// reader; a null reader with the failure in `result` when the buffer cannot be
// read.
struct BufferSource
{
    BufferSource(const char* name, const char* buffer, osgDB::Options* given)
        : fileName(name ? name : ""), options(given ? given : LoaderUtils::getRegistryOptions()),
          reader(readerForBuffer(fileName, buffer, extension, result))
    {
    }

    std::string fileName;
    osg::ref_ptr<osgDB::Options> options;
    std::string extension;
    ReadResult result;
    osgDB::ReaderWriter* reader;
};

bool cannotReadStreams(const ReadResult& result)
{
    return result.status() == ReadResult::NOT_IMPLEMENTED || result.status() == ReadResult::FILE_NOT_HANDLED;
}

// Writes the bytes to a private temporary file, reads it by name and removes
// it again, whether or not writing or reading worked.
ReadResult readThroughTempFile(const std::string& name, const std::string& extension, const char* buffer,
                               unsigned int length, const osgDB::Options* options)
{
    quv::platform::TempFile temp("quv", "." + extension);
    if (!temp.valid())
        return failure("Failed to generate temporary filename for '" + name + "' buffer.",
                       "Could not generate temporary filename for buffer");
    if (!temp.writeAndClose(buffer, length))
        return failure("Failed to open temporary file for '" + name + "' buffer.",
                       "Could not open temporary file for buffer");
    osg::ref_ptr<osgDB::Options> own = new osgDB::Options(*options, osg::CopyOp::SHALLOW_COPY);
    own->setObjectCacheHint(
        static_cast<osgDB::Options::CacheHintOptions>(own->getObjectCacheHint() & ~osgDB::Options::CACHE_NODES));
    return osgDB::Registry::instance()->readNode(temp.path(), own.get(), true);
}

} // namespace

namespace LoaderUtils {

ReadResult readModelFromBuffer(const char* name, const char* buffer, unsigned int length, int flags,
                               osgDB::Options* options, LoadHandlerCalls* calls)
{
    const BufferSource source(name, buffer, options);
    if (!source.reader)
        return source.result;
    const std::string& fileName = source.fileName;
    const std::string refusal = modelRefusal(source.extension, buffer, length);
    if (!refusal.empty())
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load model buffer: '" << fileName << "'" << std::endl;
        osg::notify(osg::FATAL) << "          " << refusal << std::endl;
        return ReadResult(ReadResult::ERROR_IN_READING_FILE);
    }

    // The Collada reader hands the stream's bytes to its XML parser as a C
    // string without ending it: it reads a copy that carries the end.
    std::vector<char> terminated;
    if (source.extension == "dae")
    {
        terminated.assign(buffer, buffer + length);
        terminated.push_back('\0');
    }
    MemoryInputStream in(terminated.empty() ? buffer : terminated.data(),
                         terminated.empty() ? length : terminated.size());
    ReadResult result =
        LoaderUtils::readGuarded(source.extension, [&] { return source.reader->readNode(in, source.options.get()); });
    if (!result.validNode() && cannotReadStreams(result) && (flags & 0x100))
        result = readThroughTempFile(fileName, source.extension, buffer, length, source.options.get());
    if (!result.validNode())
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load model buffer: '" << fileName << "'" << std::endl;
        osg::notify(osg::FATAL) << "          Buffer is corrupt or file type does not support loading from buffer"
                                << std::endl;
        return result;
    }

    LoadHandlerCalls ownCalls;
    osg::ref_ptr<osg::Node> model = processLoadedModel(result.getNode(), flags, options, calls ? calls : &ownCalls);
    const int mode = (flags & 3) ? (flags & 3) : getDefaultFrameMode(fileName.c_str());
    osg::ref_ptr<osg::Node> wrapped = applyCoordinateFrame(model.get(), mode, 1.0f);
    ownCalls.replay();
    return ReadResult(wrapped.get());
}

ReadResult readImageFromBuffer(const char* name, const char* buffer, unsigned int length, osgDB::Options* options)
{
    const BufferSource source(name, buffer, options);
    if (!source.reader)
        return source.result;
    MemoryInputStream in(buffer, length);
    ReadResult result = source.reader->readImage(in, source.options.get());
    if (!result.validImage())
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load texture buffer: '" << source.fileName << "'"
                                << std::endl;
        return result;
    }
    prepareImage(result.getImage());
    return ReadResult(result.getImage());
}

std::string makeTempFileName(const std::string& file)
{
    const std::string extension = osgDB::getFileExtension(osgDB::getSimpleFileName(file));
    quv::platform::TempFile temp("quv", extension.empty() ? std::string() : "." + extension);
    if (!temp.valid())
        return std::string();
    temp.keep();
    return temp.path();
}

} // namespace LoaderUtils
