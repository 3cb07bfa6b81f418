#include "events/plugins/QuvModifier.h"

#include "effects/textures/QuvTexture.h"
#include "events/plugins/PluginDataBlock.h"
#include "events/plugins/PluginText.h"
#include "render/QuvScene.h"
#include "scene/QuvNode.h"

#include <osg/Group>
#include <osg/Notify>
#include <osg/Texture>
#include <osgDB/DynamicLibrary>

#include <cstring>

namespace {

// Stores the object in a record field with one reference held for the record.
template <class T>
void hold(T*& field, T* object)
{
    if (object)
        object->ref();
    field = object;
}

template <class T>
void drop(T*& field)
{
    if (field)
        field->unref();
    field = nullptr;
}

// Puts the replacement in the old node's place under each of the parents: last among their children.
void splice(const osg::Node::ParentList& parents, osg::Node* old, osg::Node* replacement)
{
    for (osg::Group* parent : parents)
    {
        parent->removeChild(old);
        parent->addChild(replacement);
    }
}

} // namespace

QuvModifier::QuvModifier(osgDB::DynamicLibrary* library) : _library(library) {}

QuvModifier::~QuvModifier()
{
    releaseReferences();
    delete[] _record.data;
}

QuvModifier* QuvModifier::load(osgDB::DynamicLibrary* library)
{
    static const struct
    {
        const char* name;
        Entry slot;
        bool required;
    } entries[] = {{"InitModifier", Init, true},       {"PerformModifier", Perform, true},
                   {"TextureModifier", Texture, false}, {"SceneModifier", Scene, false},
                   {"CommandModifier", Command, true},  {"CloseModifier", Close, true}};
    osg::ref_ptr<QuvModifier> modifier = new QuvModifier(library);
    for (const auto& entry : entries)
    {
        modifier->_entries[entry.slot] = reinterpret_cast<QuvModifierEntry>(library->getProcAddress(entry.name));
        if (!modifier->_entries[entry.slot] && entry.required)
        {
            osg::notify(osg::FATAL) << "** ERROR: Plug-in " << entry.name << "() not defined for "
                                    << library->getName() << std::endl;
            return nullptr;
        }
    }
    std::memcpy(modifier->_record.entries, modifier->_entries, sizeof(modifier->_entries));
    PluginText::fillName(modifier->_record.name, library->getName().c_str());
    return modifier.release();
}

bool QuvModifier::initialize()
{
    delete[] _record.data;
    _record.data = nullptr;
    _record.count = 0;
    _record.status = 0;
    drop(_record.node);
    _record.mode = 2;
    call(Init);
    _record.description[sizeof(_record.description) - 1] = '\0';
    if (_record.status == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to initialize modifier " << _record.name << std::endl;
        return false;
    }
    _record.data = makePluginDataBlock(_record.count);
    return true;
}

void QuvModifier::setParams(int command, const char* text, float a, float b, float c, float d)
{
    PluginText::fillCommand(_record.command, _record.text, _record.params, command, text, a, b, c, d);
}

void QuvModifier::sendCommand() { call(Command); }

void QuvModifier::modifyNode(QuvNode& node)
{
    _record.status = 0;
    osg::ref_ptr<osg::Node> model = node.getModel();
    hold(_record.node, model.get());
    hold(_record.root, static_cast<osg::Node*>(node.getTransform()));
    const osg::Node::ParentList parents = model ? model->getParents() : osg::Node::ParentList();
    call(Perform);
    if (_record.status != 0 && _record.mode == 1)
    {
        if (osg::Node* replacing = replacement(model.get()))
        {
            splice(parents, model.get(), replacing);
            node.setModel(replacing);
        }
    }
    drop(_record.node);
    drop(_record.root);
}

void QuvModifier::modifyScene(QuvScene& scene, QuvViewer* viewer)
{
    _record.viewer = viewer;
    if (!_entries[Scene])
    {
        osg::notify(osg::WARN) << "** WARNING: " << _record.name << " does not have scene modifier" << std::endl;
        return;
    }
    _record.status = 0;
    osg::ref_ptr<osg::Group> world = scene.GetWorldRoot();
    hold(_record.node, static_cast<osg::Node*>(world.get()));
    hold(_record.root, static_cast<osg::Node*>(scene.GetSceneRoot()));
    const osg::Node::ParentList parents = world->getParents();
    call(Scene);
    if (_record.status != 0 && _record.mode == 1)
    {
        osg::Node* replacing = replacement(world.get());
        if (osg::Group* group = replacing ? replacing->asGroup() : nullptr)
        {
            splice(parents, world.get(), group);
            scene.SetWorldRoot(group);
        }
    }
    drop(_record.node);
    drop(_record.root);
}

void QuvModifier::modifyTexture(QuvTexture& texture)
{
    if (!_entries[Texture])
    {
        osg::notify(osg::WARN) << "** WARNING: " << _record.name << " does not have texture modifier" << std::endl;
        return;
    }
    _record.status = 0;
    hold(_record.texture, texture.GetTexture());
    call(Texture);
    drop(_record.texture);
}

void QuvModifier::close()
{
    if (_closed)
        return;
    call(Close);
    _closed = true;
    releaseReferences();
}

void QuvModifier::call(Entry entry)
{
    if (_entries[entry] && !_closed)
        _entries[entry](&_record);
}

osg::Node* QuvModifier::replacement(osg::Node* current)
{
    if (!_record.node)
    {
        osg::notify(osg::WARN) << "** WARNING: " << _record.name << " returned no replacement node" << std::endl;
        return nullptr;
    }
    return _record.node == current ? nullptr : _record.node;
}

void QuvModifier::releaseReferences()
{
    drop(_record.node);
    drop(_record.root);
    drop(_record.texture);
}
