#include "events/plugins/QuvImageGen.h"

#include "events/plugins/PluginDataBlock.h"
#include "events/plugins/PluginText.h"

#include <osg/Notify>
#include <osg/Texture2D>
#include <osgDB/DynamicLibrary>

#include <cstring>

QuvImageGen::QuvImageGen(osgDB::DynamicLibrary* library) : _library(library) {}

QuvImageGen::~QuvImageGen()
{
    releaseRecord();
}

QuvImageGen* QuvImageGen::load(osgDB::DynamicLibrary* library)
{
    static const char* const required[] = {"InitImageGen", "UpdateImageGen", "CloseImageGen"};
    static const Entry slots[] = {Init, Update, Close};
    osg::ref_ptr<QuvImageGen> generator = new QuvImageGen(library);
    for (int i = 0; i < 3; ++i)
    {
        generator->_entries[slots[i]] = reinterpret_cast<QuvImageGenEntry>(library->getProcAddress(required[i]));
        if (!generator->_entries[slots[i]])
        {
            osg::notify(osg::FATAL) << "** ERROR: Plug-in " << required[i] << "() not defined for "
                                    << library->getName() << std::endl;
            return nullptr;
        }
    }
    generator->_entries[Command] = reinterpret_cast<QuvImageGenEntry>(library->getProcAddress("CommandImageGen"));
    std::memcpy(generator->_record.entries, generator->_entries, sizeof(generator->_entries));
    PluginText::fillName(generator->_record.name, library->getName().c_str());
    return generator.release();
}

QuvTexture* QuvImageGen::Copy()
{
    auto* copy = new QuvImageGen(_library.get());
    std::memcpy(copy->_entries, _entries, sizeof(_entries));
    std::memcpy(copy->_record.entries, _entries, sizeof(_entries));
    std::memcpy(copy->_record.name, _record.name, sizeof(_record.name));
    std::memcpy(copy->_record.description, _record.description, sizeof(_record.description));
    return copy;
}

void QuvImageGen::setCommand(int command, const char* text, float p0, float p1, float p2, float p3)
{
    PluginText::fillCommand(_record.command, _record.text, _record.params, command, text, p0, p1, p2, p3);
}

bool QuvImageGen::initialize()
{
    releaseRecord();
    _record.status = 0;
    call(Init);
    _record.description[sizeof(_record.description) - 1] = '\0';
    if (_record.status == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to initialize image generator: " << _record.name << std::endl;
        return false;
    }
    _record.data = makePluginDataBlock(_record.count);
    SetTexture(_record.texture);
    SetFilename(_record.name);
    return true;
}

void QuvImageGen::update() { call(Update); }

void QuvImageGen::sendCommand() { call(Command); }

void QuvImageGen::close()
{
    if (_closed)
        return;
    call(Close);
    _closed = true;
    SetTexture(new osg::Texture2D);
    releaseRecord();
}

void QuvImageGen::call(Entry entry)
{
    if (_entries[entry] && !_closed)
        _entries[entry](&_record);
}

void QuvImageGen::releaseRecord()
{
    delete[] _record.data;
    _record.data = nullptr;
    _record.count = 0;
    if (_record.texture)
        _record.texture->unref();
    _record.texture = nullptr;
    if (_record.object)
        _record.object->unref();
    _record.object = nullptr;
}
