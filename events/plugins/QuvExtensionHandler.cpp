#include "events/plugins/QuvExtensionHandler.h"

#include "core/QuvEngineState.h"
#include "events/plugins/QuvApplication.h"

#include <osg/Notify>

namespace {

using SetApplicationFunction = void (*)(quv::Application*);
using CreateExtensionFunction = quv::Extension* (*)(quv::Data&);

} // namespace

QuvExtensionHandler* QuvExtensionHandler::load(osgDB::DynamicLibrary* library, const char* name, quv::Data& data)
{
    if (auto setApplication = reinterpret_cast<SetApplicationFunction>(library->getProcAddress("SetQuvaneApplication")))
        setApplication(&QuvApplication::instance());
    auto create = reinterpret_cast<CreateExtensionFunction>(library->getProcAddress("CreateQuvaneExtension"));
    if (!create)
    {
        osg::notify(osg::FATAL) << "** ERROR: CreateQuvaneExtension() not defined for " << name << std::endl;
        return nullptr;
    }
    osg::ref_ptr<quv::Extension> extension = create(data);
    if (!extension)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to create extension: " << name << std::endl;
        return nullptr;
    }
    auto* handler = new QuvExtensionHandler;
    handler->_extension = extension;
    handler->_library = library;
    handler->_filename = name;
    handler->_allowMultiple = data.getValueOr("allowMultipleInstances", false);
    return handler;
}

QuvExtensionHandler* QuvExtensionHandler::find(int id)
{
    return QuvEngineState::get().context().extensions.get(id);
}

QuvExtensionHandler::~QuvExtensionHandler()
{
    _extension = nullptr;
    _library = nullptr;
}
