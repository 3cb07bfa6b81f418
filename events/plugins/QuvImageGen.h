#pragma once
// QuvImageGen: a texture whose image a plug-in library makes and refreshes
// every frame (object type 15 like every texture). Every instance of a
// library is updated and closed, not only the first.

#include "effects/textures/QuvTexture.h"
#include "events/plugins/QuvImageGenRecord.h"

#include <osg/ref_ptr>

namespace osgDB {
class DynamicLibrary;
}

class QuvImageGen : public QuvTexture
{
public:
    // The first instance of a library: resolves the entry points (a missing
    // one logs its line and gives null); not initialised yet.
    static QuvImageGen* load(osgDB::DynamicLibrary* library);
    // A further instance of the same library, not initialised yet.
    QuvTexture* Copy() override;

    // Command, text (cut to 99 characters, null as empty) and parameters.
    void setCommand(int command, const char* text, float p0, float p1, float p2, float p3);
    // Calls "InitImageGen" and takes over the plug-in's texture; false, with
    // a logged line, when the plug-in reports failure.
    bool initialize();
    // "UpdateImageGen".
    void update();
    // "CommandImageGen" when the library has it.
    void sendCommand();
    // "CloseImageGen", once; then the texture is an empty 2D texture and the
    // plug-in's objects are released.
    void close();

    osgDB::DynamicLibrary* getLibrary() const { return _library.get(); }
    const QuvImageGenRecord& getRecord() const { return _record; }
    // The data block (null when the plug-in asked for none) and its count.
    float* getData() const { return _record.data; }
    int getCount() const { return _record.count; }

protected:
    explicit QuvImageGen(osgDB::DynamicLibrary* library);
    ~QuvImageGen() override;

private:
    enum Entry { Init, Update, Command, Close };
    void call(Entry entry);
    // Drops the record's references and the data block.
    void releaseRecord();

    QuvImageGenRecord _record = {};
    QuvImageGenEntry _entries[4] = {};
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    bool _closed = false;
};
