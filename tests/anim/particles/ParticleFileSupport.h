#pragma once
// Particle systems written to and read from OpenSceneGraph's text (.osgt)
// and binary (.osgb) forms in memory.

#include <sstream>
#include <string>

#include <osg/Node>
#include <osgDB/Options>
#include <osgDB/Registry>

namespace quvtest {

inline osgDB::ReaderWriter* sceneFileWriter(const std::string& extension)
{
    return osgDB::Registry::instance()->getReaderWriterForExtension(extension);
}

inline osg::ref_ptr<osgDB::Options> sceneFileOptions(const std::string& extension)
{
    osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
    options->setPluginStringData("fileType", extension == "osgt" ? "Ascii" : "Binary");
    return options;
}

// The node in the form of the extension ("osgt" or "osgb"); empty on failure.
inline std::string writeSceneText(const osg::Node& node, const std::string& extension)
{
    std::ostringstream out;
    osg::ref_ptr<osgDB::Options> options = sceneFileOptions(extension);
    osgDB::ReaderWriter* writer = sceneFileWriter(extension);
    if (!writer || !writer->writeNode(node, out, options.get()).success())
        return std::string();
    return out.str();
}

// The node read from the form of the extension; null on failure.
inline osg::ref_ptr<osg::Node> readSceneText(const std::string& text, const std::string& extension)
{
    std::istringstream in(text);
    osg::ref_ptr<osgDB::Options> options = sceneFileOptions(extension);
    osgDB::ReaderWriter* reader = sceneFileWriter(extension);
    if (!reader)
        return nullptr;
    return reader->readNode(in, options.get()).getNode();
}

} // namespace quvtest
