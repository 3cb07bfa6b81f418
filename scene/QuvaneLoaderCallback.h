#pragma once
// QuvaneLoaderCallback: the engine's read-file callback, installed once on the
// registry. Every file OpenSceneGraph reads passes through it: before the
// read, the reader plug-in of the file's extension is loaded from the allowed
// library folders, and the read fails as not handled when there is none there
// (so the registry never looks for a reader elsewhere); after a successful
// read the file is recorded for resource capture (not for archives, shaders
// and scripts). A failed read returns the registry's result unchanged.
// Stateless; any thread.

#include <osgDB/Callbacks>

class QuvaneLoaderCallback : public osgDB::ReadFileCallback
{
public:
    osgDB::ReaderWriter::ReadResult openArchive(const std::string& file, osgDB::ReaderWriter::ArchiveStatus status,
                                                unsigned int indexBlockSize, const osgDB::Options* options) override;
    osgDB::ReaderWriter::ReadResult readObject(const std::string& file, const osgDB::Options* options) override;
    // An image read also gets a static data variance where it had none.
    osgDB::ReaderWriter::ReadResult readImage(const std::string& file, const osgDB::Options* options) override;
    osgDB::ReaderWriter::ReadResult readHeightField(const std::string& file, const osgDB::Options* options) override;
    osgDB::ReaderWriter::ReadResult readNode(const std::string& file, const osgDB::Options* options) override;
    osgDB::ReaderWriter::ReadResult readShader(const std::string& file, const osgDB::Options* options) override;
    osgDB::ReaderWriter::ReadResult readScript(const std::string& file, const osgDB::Options* options) override;

protected:
    ~QuvaneLoaderCallback() override = default;
};
