// The file wrapper of quvshape::Quad, registered when the library loads, so
// that reading "quvshape::Quad" looks for no plug-in. The geometry's own
// data comes from the base classes' wrappers; the quad adds its display mode
// and rectangle. Texture size and border are probed again when needed.

#include "gui/Quad.h"

#include <osgDB/InputStream>
#include <osgDB/ObjectWrapper>
#include <osgDB/OutputStream>
#include <osgDB/Serializer>

namespace {

using quvshape::Quad;

// "Rect": in the text form written only when it differs from the default, the
// four floats one per line between brackets; in the binary form always four
// floats, and a default read back is not applied.
class RectSerializer : public osgDB::BaseSerializer
{
public:
    RectSerializer() : osgDB::BaseSerializer(osgDB::BaseSerializer::RW_USER) {}

    bool read(osgDB::InputStream& is, osg::Object& object) override
    {
        Quad& quad = static_cast<Quad&>(object);
        quv::Rect rect;
        if (is.isBinary())
        {
            is >> rect.left >> rect.bottom >> rect.right >> rect.top;
            if (rect != quv::Rect())
                quad.setRect(rect);
        }
        else if (is.matchString("Rect"))
        {
            is >> is.BEGIN_BRACKET;
            is >> rect.left >> rect.bottom >> rect.right >> rect.top;
            is >> is.END_BRACKET;
            quad.setRect(rect);
        }
        return true;
    }

    bool write(osgDB::OutputStream& os, const osg::Object& object) override
    {
        const quv::Rect& rect = static_cast<const Quad&>(object).getRect();
        if (os.isBinary())
        {
            os << rect.left << rect.bottom << rect.right << rect.top;
            return true;
        }
        if (rect == quv::Rect())
            return true;
        os << os.PROPERTY("Rect") << os.BEGIN_BRACKET << std::endl;
        os << rect.left << std::endl << rect.bottom << std::endl << rect.right << std::endl << rect.top << std::endl;
        os << os.END_BRACKET << std::endl;
        return true;
    }

    const std::string& getName() const override
    {
        static const std::string name = "Rect";
        return name;
    }
};

osg::Object* createQuad() { return new Quad; }

void addProperties(osgDB::ObjectWrapper* wrapper)
{
    wrapper->addSerializer(new osgDB::PropByValSerializer<Quad, int>("DisplayMode", Quad::IGNORE_TEXTURE,
                                                                     &Quad::getDisplayMode, &Quad::setDisplayMode),
                           osgDB::BaseSerializer::RW_INT);
    wrapper->addSerializer(new RectSerializer, osgDB::BaseSerializer::RW_USER);
}

osgDB::RegisterWrapperProxy serializerWrapper(&createQuad, "quvshape::Quad",
                                              "osg::Object osg::Node osg::Drawable osg::Geometry quvshape::Quad",
                                              &addProperties);

} // namespace
