#include "events/plugins/QuvCustomPlugin.h"

#include "events/plugins/PluginDataBlock.h"
#include "events/plugins/PluginText.h"

#include <osg/Node>
#include <osg/Notify>
#include <osgDB/DynamicLibrary>

#include <cstring>

QuvCustomPlugin::QuvCustomPlugin(osgDB::DynamicLibrary* library) : _library(library) {}

QuvCustomPlugin::~QuvCustomPlugin()
{
    releaseNode();
    delete[] _record.data;
}

QuvCustomPlugin* QuvCustomPlugin::load(osgDB::DynamicLibrary* library)
{
    static const char* const required[] = {"InitCustomNode", "AddCustomNode", "CloseCustomNode"};
    osg::ref_ptr<QuvCustomPlugin> plugin = new QuvCustomPlugin(library);
    for (int i = 0; i < 3; ++i)
    {
        plugin->_entries[i] = reinterpret_cast<QuvCustomNodeEntry>(library->getProcAddress(required[i]));
        if (!plugin->_entries[i])
        {
            osg::notify(osg::FATAL) << "** ERROR: Plug-in " << required[i] << "() not defined for "
                                    << library->getName() << std::endl;
            return nullptr;
        }
    }
    plugin->_entries[Command] = reinterpret_cast<QuvCustomNodeEntry>(library->getProcAddress("CommandCustomNode"));
    std::memcpy(plugin->_record.entries, plugin->_entries, sizeof(plugin->_entries));
    PluginText::fillName(plugin->_record.name, library->getName().c_str());
    plugin->_first = true;
    return plugin.release();
}

void QuvCustomPlugin::setCommand(int command, const char* text, float a, float b, float c, float d)
{
    PluginText::fillCommand(_record.command, _record.text, _record.params, command, text, a, b, c, d);
}

bool QuvCustomPlugin::initialize()
{
    if (!_first)
        return true;
    delete[] _record.data;
    _record.data = nullptr;
    _record.count = 0;
    _record.status = 0;
    call(Init);
    _record.description[sizeof(_record.description) - 1] = '\0';
    if (_record.status == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to initialize custom node " << _record.name << std::endl;
        return false;
    }
    _record.data = makePluginDataBlock(_record.count);
    return true;
}

bool QuvCustomPlugin::createNode()
{
    _record.status = 0;
    call(Add);
    if (_record.status == 0 || !_record.node)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to create custom node '" << _library->getName() << "'"
                                << std::endl;
        return false;
    }
    return true;
}

QuvCustomPlugin* QuvCustomPlugin::clone() const
{
    auto* copy = new QuvCustomPlugin(_library.get());
    std::memcpy(copy->_entries, _entries, sizeof(_entries));
    std::memcpy(copy->_record.entries, _entries, sizeof(_entries));
    std::memcpy(copy->_record.name, _record.name, sizeof(_record.name));
    std::memcpy(copy->_record.description, _record.description, sizeof(_record.description));
    copy->_record.count = _record.count;
    copy->_record.data = makePluginDataBlock(copy->_record.count);
    return copy;
}

void QuvCustomPlugin::sendCommand() { call(Command); }

void QuvCustomPlugin::close()
{
    if (_closed)
        return;
    if (_first)
        call(Close);
    _closed = true;
    releaseNode();
}

void QuvCustomPlugin::call(Entry entry)
{
    if (_entries[entry] && !_closed)
        _entries[entry](&_record);
}

void QuvCustomPlugin::releaseNode()
{
    if (_record.node)
        _record.node->unref();
    _record.node = nullptr;
}
