#pragma once
// QuvExtensionHandler: one loaded extension instance in the extension table,
// holding the extension and the library its code lives in. The extension is
// released before the library.

#include "core/Referenced.h"
#include "events/plugins/Extension.h"

#include <osg/ref_ptr>
#include <osgDB/DynamicLibrary>

#include <string>

class QuvExtensionHandler : public quv::Referenced
{
public:
    // Calls the library's "SetQuvaneApplication" when it has one, then
    // "CreateQuvaneExtension" with the record; null, with the error logged,
    // when the export is missing or the create call gives nothing. The
    // allow-multiple flag is read from the record after the create call.
    static QuvExtensionHandler* load(osgDB::DynamicLibrary* library, const char* name, quv::Data& data);

    // The handler under the extension id in the current context; null for a bad id.
    static QuvExtensionHandler* find(int id);

    // Whether a further AddExtension of the library makes a new instance.
    bool getAllowMultiple() const { return _allowMultiple; }
    // The extension, null once released at shutdown.
    quv::Extension* getExtension() const { return _extension.get(); }
    // Drops the handler's reference to the extension (shutdown, before the library goes).
    void releaseExtension() { _extension = nullptr; }
    osgDB::DynamicLibrary* getLibrary() const { return _library.get(); }
    // The library's name as it was loaded.
    const std::string& getFilename() const { return _filename; }

protected:
    ~QuvExtensionHandler() override;

private:
    QuvExtensionHandler() = default;

    bool _allowMultiple = false;
    osg::ref_ptr<quv::Extension> _extension;
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    std::string _filename;
};
