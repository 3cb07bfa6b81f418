#include "events/plugins/QuvExtensionProxies.h"

#include <osg/Node>
#include <osg/Texture>

QuvExtensionNodeProxy::QuvExtensionNodeProxy(quv::ExtensionOSGNode* object, osg::Node* model) : _object(object)
{
    _model = model;
}

QuvExtensionNodeProxy::~QuvExtensionNodeProxy() = default;

void QuvExtensionNodeProxy::SetID(int id)
{
    QuvExtensionNode::SetID(id);
    if (_object)
        _object->SetID(id);
}

void QuvExtensionNodeProxy::Remove()
{
    QuvExtensionNode::Remove();
    if (_object)
        _object->Remove();
}

void QuvExtensionNodeProxy::SetObjectActive(bool active)
{
    QuvExtensionNode::SetObjectActive(active);
    if (_object)
        _object->SetObjectActive(active);
}

QuvNode* QuvExtensionNodeProxy::Copy()
{
    if (!_object)
        return nullptr;
    osg::ref_ptr<quv::ExtensionOSGNode> copy = _object->copy();
    osg::Node* model = copy ? copy->getNode() : nullptr;
    return model ? new QuvExtensionNodeProxy(copy.get(), model) : nullptr;
}

QuvNode* QuvExtensionNodeProxy::Clone()
{
    if (!_object || !_model)
        return nullptr;
    return new QuvExtensionNodeProxy(_object.get(), _model.get());
}

void QuvExtensionNodeProxy::Command(quv::Data& data)
{
    if (_object)
        _object->command(data);
}

QuvExtensionTextureProxy::QuvExtensionTextureProxy(quv::ExtensionOSGTexture* object) : _object(object)
{
    SetTexture(object->getTexture());
}

QuvExtensionTextureProxy::~QuvExtensionTextureProxy() = default;

void QuvExtensionTextureProxy::SetID(int id)
{
    QuvExtensionTexture::SetID(id);
    _object->SetID(id);
}

void QuvExtensionTextureProxy::Remove()
{
    QuvExtensionTexture::Remove();
    _object->Remove();
}

void QuvExtensionTextureProxy::SetObjectActive(bool active)
{
    QuvExtensionTexture::SetObjectActive(active);
    _object->SetObjectActive(active);
}

void QuvExtensionTextureProxy::Command(quv::Data& data) { _object->command(data); }
