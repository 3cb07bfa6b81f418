// Saving models and reading the scene-settings block.

#include "scene/ModelSaving.h"

#include "core/QuvYieldManager.h"
#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "render/quvosg/NamedUserData.h"
#include "scene/LoaderUtils.h"
#include "scene/ModelMarkers.h"
#include "scene/PluginLibraries.h"
#include "scene/RememberingCopyOp.h"
#include "scene/TexMatAnimationPathCallback.h"

#include <osg/Geode>
#include <osg/TexMat>
#include <osg/UserDataContainer>
#include <osg/ValueObject>
#include <osgDB/FileNameUtils>
#include <osgDB/Registry>

SaveModelVisitor::SaveModelVisitor() : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN) {}

void SaveModelVisitor::apply(osg::Node& node)
{
    prepareNode(node);
    traverse(node);
}

void SaveModelVisitor::apply(osg::Geode& geode)
{
    prepareNode(geode);
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
        if (osg::StateSet* stateSet = geode.getDrawable(i)->getStateSet())
            prepareStateSet(*stateSet);
    traverse(geode);
}

void SaveModelVisitor::prepareNode(osg::Node& node)
{
    if (osg::Callback* cull = node.getCullCallback())
    {
        _cullCallbacks[&node] = cull;
        node.setCullCallback(nullptr);
    }
    if (osg::Node::ComputeBoundingSphereCallback* bound = node.getComputeBoundingSphereCallback())
    {
        _boundCallbacks[&node] = bound;
        node.setComputeBoundingSphereCallback(nullptr);
    }
    if (osg::StateSet* stateSet = node.getStateSet())
        prepareStateSet(*stateSet);
}

void SaveModelVisitor::prepareStateSet(osg::StateSet& stateSet)
{
    for (unsigned unit = 0; unit < stateSet.getTextureAttributeList().size(); ++unit)
    {
        auto* texMat = dynamic_cast<osg::TexMat*>(stateSet.getTextureAttribute(unit, osg::StateAttribute::TEXMAT));
        auto* animation =
            texMat ? dynamic_cast<quv::TexMatAnimationPathCallback*>(texMat->getUpdateCallback()) : nullptr;
        if (!animation)
            continue;
        _texMatCallbacks[texMat] = animation;
        texMat->setUpdateCallback(nullptr);
    }
    takeAttribute(stateSet, static_cast<osg::StateAttribute::Type>(quvfx::EffectComposerAttribute::TYPE));
    takeAttribute(stateSet, static_cast<osg::StateAttribute::Type>(quvfx::ComposerEnableAttribute::TYPE));
    // Effect types lie outside OpenSceneGraph's enumeration: they are never
    // held as that type, only read from the attribute itself.
    std::vector<TakenAttribute> effects;
    for (const auto& entry : stateSet.getAttributeList())
        if (dynamic_cast<const quvfx::EffectAttribute*>(entry.second.first.get()))
            effects.push_back(TakenAttribute{entry.second.first, entry.second.second, &stateSet});
    for (const TakenAttribute& effect : effects)
    {
        _attributes.push_back(effect);
        stateSet.removeAttribute(effect.attribute.get());
    }
}

void SaveModelVisitor::takeAttribute(osg::StateSet& stateSet, osg::StateAttribute::Type type)
{
    const osg::StateSet::RefAttributePair* pair = stateSet.getAttributePair(type);
    if (!pair || !pair->first)
        return;
    _attributes.push_back(TakenAttribute{pair->first, pair->second, &stateSet});
    stateSet.removeAttribute(type);
}

void SaveModelVisitor::restore()
{
    for (const auto& entry : _texMatCallbacks)
        entry.first->setUpdateCallback(entry.second.get());
    for (const TakenAttribute& taken : _attributes)
        taken.stateSet->setAttribute(taken.attribute.get(), taken.value);
    for (const auto& entry : _cullCallbacks)
        entry.first->setCullCallback(entry.second.get());
    for (const auto& entry : _boundCallbacks)
        entry.first->setComputeBoundingSphereCallback(entry.second.get());
    _texMatCallbacks.clear();
    _attributes.clear();
    _cullCallbacks.clear();
    _boundCallbacks.clear();
}

namespace {

template <class T>
void readValue(const osg::UserDataContainer& block, const char* key, T& field)
{
    if (auto* value = dynamic_cast<const osg::TemplateValueObject<T>*>(block.getUserObject(key)))
        field = value->getValue();
}

// What is written: a copy of the model without the engine's run-time
// additions (the copy of its user data carries the model's marks).
// Everything a command can change in place is copied, each object once, so
// that what the model shares stays shared in the file; callbacks are shared
// (the copy's are taken off or left as they are).
osg::ref_ptr<osg::Node> copyToSave(const osg::Node& node)
{
    const RememberingCopyOp copyop(osg::CopyOp::DEEP_COPY_ALL & ~osg::CopyOp::DEEP_COPY_CALLBACKS);
    osg::ref_ptr<osg::Node> copy = copyop(&node);
    copyop.finish();
    SaveModelVisitor visitor;
    copy->accept(visitor);
    return copy;
}

} // namespace

namespace LoaderUtils {

osgDB::ReaderWriter::WriteResult saveModel(osg::Node* node, const char* file)
{
    using WriteResult = osgDB::ReaderWriter::WriteResult;
    const std::string name = file ? file : "";
    if (!node)
        return WriteResult(WriteResult::ERROR_IN_WRITING_FILE);
    // Marked first: the mark stays on the model, and the copy carries it.
    quvosg::addNamedUserDataContainer(node, quvmarkers::EXPORT);
    const osg::ref_ptr<osg::Node> copy = copyToSave(*node);
    // Only the copy is read from here on: other script threads may change or
    // remove the model while the file is written.
    QuvYieldScope yield;
    // The writer shares the reader's plug-in: it loads from the allowed folders or not at all.
    WriteResult result(WriteResult::FILE_NOT_HANDLED);
    if (loadReaderForExtension(osgDB::getLowerCaseFileExtension(name)))
        result = osgDB::Registry::instance()->writeNode(*copy, name, getRegistryOptions());
    return result;
}

bool readSceneSettings(osg::Node* root, SceneSettings& settings)
{
    const osg::UserDataContainer* block = quvosg::getNamedUserDataContainer(root, "__QUVANE_SCENE_SETTINGS__");
    if (!block)
        return false;
    settings.version = 0;
    readValue(*block, "version", settings.version);
    readValue(*block, "fog_mode", settings.fogMode);
    readValue(*block, "fog_density", settings.fogDensity);
    readValue(*block, "fog_start", settings.fogStart);
    readValue(*block, "fog_end", settings.fogEnd);
    readValue(*block, "fog_color", settings.fogColor);
    readValue(*block, "ambient_color", settings.ambientColor);
    readValue(*block, "diffuse_model", settings.diffuseModel);
    readValue(*block, "specular_model", settings.specularModel);
    return true;
}

} // namespace LoaderUtils
