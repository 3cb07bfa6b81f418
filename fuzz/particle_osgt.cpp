// Text of any kind after the header of an .osgt file holding a particle
// system: through OpenSceneGraph's reader into the particle wrappers, and a
// system that comes out is written again. Damaged counts must neither
// reserve nor loop beyond the text.

#include <osg/Notify>
#include <osgDB/Options>
#include <osgDB/Registry>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "anim/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    osg::setNotifyLevel(osg::FATAL);
    // OpenSceneGraph's own text reader never returns from a quoted string left
    // open at the end of the text; the particle wrappers read no strings.
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('"') != std::string::npos)
        return 0;
    static osgDB::ReaderWriter* reader = osgDB::Registry::instance()->getReaderWriterForExtension("osgt");
    if (!reader)
        std::abort();
    static osg::ref_ptr<osgDB::Options> options = [] {
        osg::ref_ptr<osgDB::Options> o = new osgDB::Options;
        o->setPluginStringData("fileType", "Ascii");
        return o;
    }();
    const std::string text = "#Ascii Scene\n#Version 161\n#Generator OpenSceneGraph 3.6.5\n\n"
                             "quvfx::ParticleSystem {\n  UniqueID 1\n"
                           + input;
    std::istringstream in(text);
    osg::ref_ptr<osg::Node> node = reader->readNode(in, options.get()).getNode();
    if (auto* system = dynamic_cast<quvfx::ParticleSystem*>(node.get()))
    {
        std::ostringstream out;
        reader->writeNode(*system, out, options.get());
    }
    return 0;
}
