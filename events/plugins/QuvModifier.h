#pragma once
// QuvModifier: the one instance of a modifier plug-in library in a context
// (object type 21). It hands the plug-in a node's model, a texture or a
// scene's world root to edit, and splices in a replacement node the plug-in
// asks for.

#include "core/Object.h"
#include "events/plugins/QuvModifierRecord.h"

#include <osg/ref_ptr>

namespace osgDB {
class DynamicLibrary;
}
class QuvNode;
class QuvScene;
class QuvTexture;

class QuvModifier : public quv::Object
{
public:
    // Resolves the entry points (a missing required one logs its line with
    // the library's path and gives null); not initialised yet.
    static QuvModifier* load(osgDB::DynamicLibrary* library);

    // 21.
    int GetObjectType() const override { return 21; }

    // "InitModifier" with mode 2; false, with a logged line, when the plug-in reports failure.
    bool initialize();
    // Command, text (cut to 99 characters, null as empty) and parameters.
    void setParams(int command, const char* text, float a, float b, float c, float d);
    // "CommandModifier".
    void sendCommand();
    // "PerformModifier" on the node's model; a replacement takes the model's
    // place, last among each former parent's children.
    void modifyNode(QuvNode& node);
    // "SceneModifier" on the world root, with the viewer in the record; a
    // replacement group takes the world root's place. Without the entry point: a warning.
    void modifyScene(QuvScene& scene, QuvViewer* viewer);
    // "TextureModifier" on the texture; without the entry point: a warning.
    void modifyTexture(QuvTexture& texture);
    // "CloseModifier", once; then the record's references are dropped.
    void close();

    const QuvModifierRecord& getRecord() const { return _record; }
    // The data block (null when the plug-in asked for none) and its count.
    float* getData() const { return _record.data; }
    int getDataCount() const { return _record.count; }
    osgDB::DynamicLibrary* getLibrary() const { return _library.get(); }

protected:
    ~QuvModifier() override;

private:
    enum Entry { Init, Perform, Texture, Command, Close, Scene };

    explicit QuvModifier(osgDB::DynamicLibrary* library);
    void call(Entry entry);
    // The replacement the plug-in asked for, or null (a null one is warned about).
    osg::Node* replacement(osg::Node* current);
    void releaseReferences();

    QuvModifierRecord _record = {};
    QuvModifierEntry _entries[6] = {};
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    bool _closed = false;
};
