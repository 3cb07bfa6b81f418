#include "extensions/openvr/ParvexModelFile.h"

#include <osg/UserDataContainer>
#include <osgDB/Options>
#include <osgDB/ReaderWriter>
#include <osgDB/Registry>

#include <sstream>

namespace parvexmodel {

void markAsExported(osg::Node& root)
{
    osg::ref_ptr<osg::DefaultUserDataContainer> marker = new osg::DefaultUserDataContainer;
    marker->setName(kExportMarker);
    root.getOrCreateUserDataContainer()->addUserObject(marker.get());
}

bool writeOsgb(const osg::Node& root, std::vector<char>& bytes)
{
    osgDB::ReaderWriter* writer = osgDB::Registry::instance()->getReaderWriterForExtension("osgb");
    if (!writer)
        return false;
    osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
    options->setPluginStringData("WriteImageHint", "IncludeData");
    std::ostringstream stream(std::ios::out | std::ios::binary);
    const osgDB::ReaderWriter::WriteResult result = writer->writeNode(root, stream, options.get());
    if (result.status() != osgDB::ReaderWriter::WriteResult::FILE_SAVED)
        return false;
    const std::string written = stream.str();
    bytes.assign(written.begin(), written.end());
    return true;
}

} // namespace parvexmodel
