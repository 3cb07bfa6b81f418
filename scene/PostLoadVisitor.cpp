#include "scene/PostLoadVisitor.h"

#include "anim/AnimationAdapters.h"
#include "anim/particles/ParticleSystem.h"
#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/language/DescriptionTokens.h"
#include "render/quvosg/GraphUtils.h"
#include "render/quvosg/NamedUserData.h"
#include "render/quvosg/NodeMask.h"
#include "render/quvosg/WorldEnvironmentTexMat.h"
#include "scene/LoaderUtils.h"
#include "scene/MaskOperation.h"
#include "scene/ModelMarkers.h"
#include "scene/MoveWithEyePointTransform.h"
#include "scene/PseudoModes.h"
#include "scene/TexMatAnimationPathCallback.h"

#include <osg/Geode>
#include <osg/LightSource>
#include <osg/ProxyNode>
#include <osg/TexMat>
#include <osg/TextureCubeMap>
#include <osg/UserDataContainer>
#include <osg/ValueObject>
#include <osgDB/FileNameUtils>
#include <osgDB/Options>

#include <sstream>

namespace {

const char* const kColladaId = "dae_node_id";
const char* const kSteppedPath = "osgmaxexp_stepped_animation";
const char* const kBackgroundStateSet = "osgmaxexp_background_stateset";
const char* const kBackgroundData = "# osgmaxexp background data";

// Paths are swapped for the engine's kind once: a model processed again keeps them.
void adaptPath(osg::AnimationPathCallback& callback)
{
    osg::AnimationPath* path = callback.getAnimationPath();
    if (!path || dynamic_cast<quv::AnimationPathEx*>(path))
        return;
    osg::ref_ptr<quv::AnimationPathEx> adapted = new quv::AnimationPathEx(*path);
    if (adapted->getName() == kSteppedPath)
        adapted->setStepped(true);
    callback.setAnimationPath(adapted.get());
}

// Whether the node carries background data; its type from the first
// background description (the last "Type" line wins).
bool readBackgroundType(const osg::Node& node, std::string& type)
{
    for (const std::string& description : node.getDescriptions())
    {
        if (description.find(kBackgroundData) == std::string::npos)
            continue;
        std::istringstream text(description);
        quv::DescriptionTokens tokens(text);
        while (tokens.nextLine())
            if (tokens.nextToken() == "Type")
                type = tokens.nextToken();
        return true;
    }
    return false;
}

} // namespace

bool isMaxExporterCubemap(const osg::Object* object)
{
    return object && object->getName() == "osgmaxexp_cubemap";
}

ProcessLoadedModelVisitor::ProcessLoadedModelVisitor(int flags, osgDB::Options* options,
                                                     LoaderUtils::LoadHandlerCalls* calls)
    : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _flags(flags), _options(options), _calls(calls)
{
}

bool ProcessLoadedModelVisitor::reporting() const
{
    return LoaderUtils::getLoadHandler() != nullptr;
}

osg::ref_ptr<osg::Node> ProcessLoadedModelVisitor::run(osg::Node* root)
{
    osg::ref_ptr<osg::Node> result = root;
    if (!root)
        return result;
    root->accept(*this);
    for (const osg::ref_ptr<osg::Group>& background : _backgrounds)
    {
        osg::ref_ptr<quv::MoveWithEyePointTransform> eyePoint = new quv::MoveWithEyePointTransform;
        quvosg::copyNodeProperties(background.get(), eyePoint.get());
        quvosg::replaceGroup(background.get(), eyePoint.get());
        // A background root has no parent to take the transform: it becomes the root.
        if (background.get() == root)
            result = eyePoint;
    }
    for (const osg::ref_ptr<osg::LightSource>& lightSource : _lightSources)
        quvosg::removeFromParents(lightSource.get());
    _lightSources.clear();
    if (reporting() && !(_flags & 0x8000))
    {
        LoaderUtils::SceneSettings settings;
        if (LoaderUtils::readSceneSettings(result.get(), settings))
            _calls->applySceneSettings(result.get(), settings);
    }
    return result;
}

void ProcessLoadedModelVisitor::apply(osg::Node& node)
{
    processNode(node);
    // A particle system's drawables carry its composer in a state set of their own.
    if (auto* particles = dynamic_cast<quvfx::ParticleSystem*>(&node))
        checkComposer(*particles->getDrawStateSet());
    traverse(node);
}

void ProcessLoadedModelVisitor::apply(osg::Geode& geode)
{
    processNode(geode);
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
        if (osg::StateSet* stateSet = geode.getDrawable(i)->getStateSet())
            processStateSet(*stateSet);
    traverse(geode);
}

void ProcessLoadedModelVisitor::apply(osg::LightSource& lightSource)
{
    if (_flags & 0x4000)
    {
        _lightSources.insert(&lightSource);
        return;
    }
    processNode(lightSource);
    traverse(lightSource);
    if (reporting())
        _calls->lightSourceLoaded(&lightSource);
}

void ProcessLoadedModelVisitor::apply(osg::ProxyNode& proxy)
{
    processNode(proxy);
    traverse(proxy);
    if (proxy.getLoadingExternalReferenceMode() != osg::ProxyNode::LOAD_IMMEDIATELY &&
        !quvosg::hasNamedUserDataContainer(&proxy, quvmarkers::LOAD_PROXY_NODE))
        return;
    loadProxyChildren(proxy);
}

void ProcessLoadedModelVisitor::loadProxyChildren(osg::ProxyNode& proxy)
{
    osg::ref_ptr<osgDB::Options> options = dynamic_cast<osgDB::Options*>(proxy.getDatabaseOptions());
    if (!options)
        options = _options;
    if (!options)
    {
        options = LoaderUtils::cloneRegistryOptions();
        options->setObjectCacheHint(osgDB::Options::CACHE_ALL);
        options->setBuildKdTreesHint(osgDB::Options::DO_NOT_BUILD_KDTREES);
    }
    for (unsigned i = proxy.getNumChildren(); i < proxy.getNumFileNames(); ++i)
    {
        const std::string& file = proxy.getFileName(i);
        if (file.empty() || proxy.getDatabaseRequest(i).valid())
            continue;
        const std::string path = proxy.getDatabasePath() + file;
        // The proxy's own options may be shared with other proxies and loads.
        osg::ref_ptr<osgDB::Options> own = new osgDB::Options(*options, osg::CopyOp::SHALLOW_COPY);
        own->getDatabasePathList().push_front(osgDB::getFilePath(path));
        osgDB::ReaderWriter::ReadResult result = LoaderUtils::readModelFile(path.c_str(), _flags, own.get(), _calls);
        if (osg::Node* child = result.getNode())
            proxy.insertChild(i, child);
    }
}

void ProcessLoadedModelVisitor::processNode(osg::Node& node)
{
    if (osg::UserDataContainer* container = node.getUserDataContainer())
    {
        std::string colladaId;
        if (node.getUserValue(kColladaId, colladaId))
        {
            if (!(_flags & 0x2000))
                node.setName(colladaId);
            container->removeUserObject(container->getUserObjectIndex(kColladaId));
        }
        processBackground(node);
    }
    LoaderUtils::fixDataVariance(&node);
    processAnimationCallbacks(node);
    if (osg::StateSet* stateSet = node.getStateSet())
        processStateSet(*stateSet);
}

void ProcessLoadedModelVisitor::processAnimationCallbacks(osg::Node& node)
{
    if (auto* pathCallback = dynamic_cast<osg::AnimationPathCallback*>(node.getUpdateCallback()))
    {
        adaptPath(*pathCallback);
        if (!dynamic_cast<quv::ElapsedAnimationPathCallback*>(pathCallback))
            node.setUpdateCallback(new quv::ElapsedAnimationPathCallback(*pathCallback));
    }
    auto* manager = dynamic_cast<osgAnimation::BasicAnimationManager*>(node.getUpdateCallback());
    if (manager && !dynamic_cast<quv::ElapsedBasicAnimationManager*>(manager))
        node.setUpdateCallback(new quv::ElapsedBasicAnimationManager(*manager));
}

void ProcessLoadedModelVisitor::processStateSet(osg::StateSet& stateSet)
{
    processTextureUnits(stateSet);
    checkComposer(stateSet);
    prepareTextures(stateSet);
}

void ProcessLoadedModelVisitor::processTextureUnits(osg::StateSet& stateSet)
{
    for (unsigned unit = 0; unit < stateSet.getTextureAttributeList().size(); ++unit)
    {
        auto* texMat = dynamic_cast<osg::TexMat*>(stateSet.getTextureAttribute(unit, osg::StateAttribute::TEXMAT));
        auto* pathCallback = texMat ? dynamic_cast<osg::AnimationPathCallback*>(texMat->getUserData()) : nullptr;
        if (pathCallback && !dynamic_cast<quv::TexMatAnimationPathCallback*>(texMat->getUpdateCallback()))
        {
            adaptPath(*pathCallback);
            osg::ref_ptr<quv::ElapsedAnimationPathCallback> elapsed =
                new quv::ElapsedAnimationPathCallback(*pathCallback);
            texMat->setUserData(elapsed.get());
            texMat->setUpdateCallback(new quv::TexMatAnimationPathCallback(elapsed.get()));
        }
        const osg::StateAttribute* texture = stateSet.getTextureAttribute(unit, osg::StateAttribute::TEXTURE);
        if (dynamic_cast<const osg::TextureCubeMap*>(texture) && isMaxExporterCubemap(texture) &&
            stateSet.getName() != kBackgroundStateSet)
            stateSet.setTextureAttributeAndModes(unit, new quvosg::WorldEnvironmentTexMat, osg::StateAttribute::ON);
    }
}

void ProcessLoadedModelVisitor::checkComposer(osg::StateSet& stateSet)
{
    const auto composerType = static_cast<osg::StateAttribute::Type>(quvfx::EffectComposerAttribute::TYPE);
    if (reporting() && stateSet.getAttribute(composerType))
        _calls->effectComposerLoaded();
}

void ProcessLoadedModelVisitor::prepareTextures(osg::StateSet& stateSet)
{
    LoaderUtils::fixDataVariance(&stateSet);
    for (unsigned unit = 0; unit < stateSet.getTextureAttributeList().size(); ++unit)
    {
        auto* texture = dynamic_cast<osg::Texture*>(stateSet.getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
        if (!texture)
            continue;
        LoaderUtils::fixDataVariance(texture);
        for (unsigned i = 0; i < texture->getNumImages(); ++i)
            LoaderUtils::prepareImage(texture->getImage(i));
    }
}

void ProcessLoadedModelVisitor::processBackground(osg::Node& node)
{
    std::string type;
    if (!readBackgroundType(node, type))
        return;
    if (type == "Cube" || type == "Sphere")
    {
        node.setCullingActive(false);
        osg::Group* group = node.asGroup();
        if (group && !dynamic_cast<quv::MoveWithEyePointTransform*>(group))
            _backgrounds.insert(group);
    }
    setNodeSpecialMode(&node, "", 16, -31, false, 0);
    quvosg::setNodeMask(&node, applyMaskOperation(quvosg::getNodeMask(&node), 0x23, 2));
    node.getOrCreateStateSet()->setAttribute(quvfx::ComposerEnableAttribute::instance(false));
}

namespace LoaderUtils {

osg::ref_ptr<osg::Node> processLoadedModel(osg::Node* root, int flags, osgDB::Options* options,
                                           LoadHandlerCalls* calls)
{
    LoadHandlerCalls ownCalls;
    ProcessLoadedModelVisitor visitor(flags, options, calls ? calls : &ownCalls);
    osg::ref_ptr<osg::Node> result = visitor.run(root);
    ownCalls.replay();
    return result;
}

} // namespace LoaderUtils
