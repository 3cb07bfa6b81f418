#pragma once
// The engine's node and texture around an extension's plain scene-graph node
// or texture. Each holds its object, passes id, removal and activity on to it
// after doing its own work, and forwards Command.

#include "events/plugins/ExtensionObjects.h"
#include "events/plugins/QuvExtensionNode.h"
#include "events/plugins/QuvExtensionTexture.h"

#include <osg/ref_ptr>

class QuvExtensionNodeProxy : public QuvExtensionNode
{
public:
    // A node whose model is the object's node (the caller checked it is not null).
    QuvExtensionNodeProxy(quv::ExtensionOSGNode* object, osg::Node* model);

    void SetID(int id) override;
    void Remove() override;
    void SetObjectActive(bool active) override;
    // A new proxy over the object's copy(); null when the copy is null or has no node.
    QuvNode* Copy() override;
    // A new proxy over the same object and model; null without an object or model.
    QuvNode* Clone() override;
    // The object's command.
    void Command(quv::Data& data) override;

    quv::ExtensionOSGNode* getNodeObject() const { return _object.get(); }

protected:
    ~QuvExtensionNodeProxy() override;

private:
    osg::ref_ptr<quv::ExtensionOSGNode> _object;
};

class QuvExtensionTextureProxy : public QuvExtensionTexture
{
public:
    // A texture holding the object's texture (SetTexture).
    explicit QuvExtensionTextureProxy(quv::ExtensionOSGTexture* object);

    void SetID(int id) override;
    void Remove() override;
    void SetObjectActive(bool active) override;
    // The object's command.
    void Command(quv::Data& data) override;

protected:
    ~QuvExtensionTextureProxy() override;

private:
    osg::ref_ptr<quv::ExtensionOSGTexture> _object;
};
