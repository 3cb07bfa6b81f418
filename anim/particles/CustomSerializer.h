#pragma once
// quv::CustomSerializer: the one serializer of a file wrapper whose class
// writes and reads its properties as a whole, behind its own version number.
// Its name is reported to OpenSceneGraph but not written.

#include <climits>
#include <string>

#include <osgDB/InputStream>
#include <osgDB/OutputStream>
#include <osgDB/Serializer>

namespace quv {

template <class C> class CustomSerializer : public osgDB::BaseSerializer
{
public:
    using Reader = void (*)(osgDB::InputStream&, C&);
    using Writer = void (*)(osgDB::OutputStream&, const C&);

    CustomSerializer(const std::string& name, Reader reader, Writer writer)
        : osgDB::BaseSerializer(READ_WRITE_PROPERTY), _name(name), _reader(reader), _writer(writer)
    {
        _firstVersion = 0;
        _lastVersion = INT_MAX;
    }

    // The version is read and not used.
    bool read(osgDB::InputStream& is, osg::Object& object) override
    {
        int version = 0;
        is >> version;
        _reader(is, static_cast<C&>(object));
        return true;
    }
    bool write(osgDB::OutputStream& os, const osg::Object& object) override
    {
        os << _version << std::endl;
        _writer(os, static_cast<const C&>(object));
        return true;
    }
    const std::string& getName() const override { return _name; }

private:
    int _version = 1;
    std::string _name;
    Reader _reader;
    Writer _writer;
};

} // namespace quv
