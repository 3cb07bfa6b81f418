#pragma once
// QuvCustomPlugin: one instance of a custom-node plug-in library (object type
// 23). Each instance asks the plug-in for one node; the library is
// initialised and closed once, through its first instance.

#include "core/Object.h"
#include "events/plugins/QuvCustomNodeRecord.h"

#include <osg/ref_ptr>


namespace osgDB {
class DynamicLibrary;
}

class QuvCustomPlugin : public quv::Object
{
public:
    // The first instance of a library: resolves the entry points (a missing
    // required one logs its line with the library's path and gives null);
    // not initialised yet.
    static QuvCustomPlugin* load(osgDB::DynamicLibrary* library);

    // 23.
    int GetObjectType() const override { return 23; }

    // Command, text (cut to 99 characters, null as empty) and parameters.
    void setCommand(int command, const char* text, float a, float b, float c, float d);
    // "InitCustomNode" for the first instance (further ones succeed at once);
    // false, with a logged line, when the plug-in reports failure.
    bool initialize();
    // "AddCustomNode"; false, with a logged line, without status or node.
    bool createNode();
    // A further instance of the same library with its own data block.
    QuvCustomPlugin* clone() const;
    // "CommandCustomNode" when the library has it.
    void sendCommand();
    // "CloseCustomNode" for the first instance, once; then the node is released.
    void close();

    const QuvCustomNodeRecord& getRecord() const { return _record; }
    // The node of the last createNode (the record's), or null.
    osg::Node* getNode() const { return _record.node; }
    // The data block (null when the plug-in asked for none) and its count.
    const float* getData() const { return _record.data; }
    int getDataCount() const { return _record.count; }
    osgDB::DynamicLibrary* getLibrary() const { return _library.get(); }

protected:
    ~QuvCustomPlugin() override;

private:
    enum Entry { Init, Add, Close, Command };

    explicit QuvCustomPlugin(osgDB::DynamicLibrary* library);
    void call(Entry entry);
    void releaseNode();

    QuvCustomNodeRecord _record = {};
    QuvCustomNodeEntry _entries[4] = {};
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    bool _first = false;
    bool _closed = false;
};
