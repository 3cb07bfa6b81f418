// The walk over freshly read models: animation adapters, texture-matrix
// animations, cube maps, backgrounds, light sources, proxies and what it
// records for the load handler.

#include "anim/AnimationAdapters.h"
#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "render/quvosg/FrameStamp.h"
#include "render/quvosg/NamedUserData.h"
#include "render/quvosg/WorldEnvironmentTexMat.h"
#include "scene/LoaderUtils.h"
#include "scene/MoveWithEyePointTransform.h"
#include "scene/TexMatAnimationPathCallback.h"
#include "tests/scene/LoaderTestSupport.h"
#include "tests/support/TempDir.h"

#include <osg/ImageStream>
#include <osg/MatrixTransform>
#include <osg/ProxyNode>
#include <osg/TexEnv>
#include <osg/TexMat>
#include <osg/Texture2D>
#include <osg/TextureCubeMap>
#include <osg/ValueObject>
#include <osgAnimation/BasicAnimationManager>
#include <osgUtil/UpdateVisitor>

#include <gtest/gtest.h>

namespace {

using LoaderUtils::LoadHandlerCalls;

// Runs the walk with no handler installed unless a scope installs one.
osg::ref_ptr<osg::Node> walk(osg::Node* root, int flags, LoadHandlerCalls* calls = nullptr)
{
    LoadHandlerCalls own;
    return LoaderUtils::processLoadedModel(root, flags, nullptr, calls ? calls : &own);
}

osg::ref_ptr<osg::AnimationPath> twoKeyPath(const std::string& name)
{
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->setName(name);
    path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d(0, 0, 0)));
    path->insert(1.0, osg::AnimationPath::ControlPoint(osg::Vec3d(10, 0, 0)));
    return path;
}

TEST(PostLoadWalk, AnimationCallbacksRunOnTheEnginesTimeOnce)
{
    osg::ref_ptr<osg::MatrixTransform> animated = new osg::MatrixTransform;
    animated->setUpdateCallback(new osg::AnimationPathCallback(twoKeyPath("osgmaxexp_stepped_animation").get(), 2.0));
    osg::ref_ptr<osg::Group> managed = new osg::Group;
    managed->setUpdateCallback(new osgAnimation::BasicAnimationManager);
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(animated.get());
    root->addChild(managed.get());

    walk(root.get(), 0);
    auto* callback = dynamic_cast<quv::ElapsedAnimationPathCallback*>(animated->getUpdateCallback());
    ASSERT_NE(nullptr, callback);
    EXPECT_EQ(2.0, callback->getAnimationTime());
    auto* path = dynamic_cast<quv::AnimationPathEx*>(callback->getAnimationPath());
    ASSERT_NE(nullptr, path);
    EXPECT_TRUE(path->getStepped());
    EXPECT_NE(nullptr, dynamic_cast<quv::ElapsedBasicAnimationManager*>(managed->getUpdateCallback()));

    // A second walk over the processed graph wraps nothing again.
    osg::Callback* before = animated->getUpdateCallback();
    osg::Callback* managerBefore = managed->getUpdateCallback();
    walk(root.get(), 0);
    EXPECT_EQ(before, animated->getUpdateCallback());
    EXPECT_EQ(path, callback->getAnimationPath());
    EXPECT_EQ(managerBefore, managed->getUpdateCallback());
}

TEST(PostLoadWalk, ColladaIdsBecomeNamesUnlessKeptAndAlwaysGo)
{
    struct Case
    {
        int flags;
        const char* name;
    };
    for (const Case& c : {Case{0, "door"}, Case{0x2000, "node-7"}})
    {
        SCOPED_TRACE(c.flags);
        osg::ref_ptr<osg::Group> root = new osg::Group;
        osg::ref_ptr<osg::Group> node = new osg::Group;
        node->setName("node-7");
        node->setUserValue("dae_node_id", std::string("door"));
        node->setUserValue("other", 3);
        root->addChild(node.get());

        walk(root.get(), c.flags);
        EXPECT_EQ(c.name, node->getName());
        std::string left;
        EXPECT_FALSE(node->getUserValue("dae_node_id", left));
        int other = 0;
        EXPECT_TRUE(node->getUserValue("other", other));
        EXPECT_EQ(3, other);
    }
}

TEST(PostLoadWalk, TextureMatrixAnimationsGetTheirCallback)
{
    osg::ref_ptr<osg::TexMat> texMat = new osg::TexMat;
    texMat->setUserData(new osg::AnimationPathCallback(twoKeyPath("plain").get()));
    osg::ref_ptr<osg::Geode> geode = quvtest::boxGeode("g", osg::Vec3(), osg::Vec3(1, 1, 1));
    geode->getDrawable(0)->getOrCreateStateSet()->setTextureAttribute(0, texMat.get());

    walk(geode.get(), 0);
    auto* animation = dynamic_cast<quv::TexMatAnimationPathCallback*>(texMat->getUpdateCallback());
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ(texMat->getUserData(), animation->getCallback());
    EXPECT_NE(nullptr, dynamic_cast<quv::ElapsedAnimationPathCallback*>(animation->getCallback()));
    walk(geode.get(), 0);
    EXPECT_EQ(animation, texMat->getUpdateCallback());
}

// An update visitor whose frame stamp carries the given frame and elapsed time.
class UpdateFrames
{
public:
    UpdateFrames() : _stamp(new quvosg::FrameStamp), _visitor(new osgUtil::UpdateVisitor)
    {
        _visitor->setFrameStamp(_stamp.get());
    }
    osg::NodeVisitor* next(double elapsed)
    {
        _stamp->setFrameNumber(_stamp->getFrameNumber() + 1);
        _stamp->setSimulationDelta(elapsed);
        return _visitor.get();
    }

private:
    osg::ref_ptr<quvosg::FrameStamp> _stamp;
    osg::ref_ptr<osgUtil::UpdateVisitor> _visitor;
};

TEST(TexMatAnimation, TheMatrixFollowsThePathOnTheEnginesTime)
{
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    const osg::Quat turn(osg::PI_2, osg::Vec3d(0, 0, 1));
    path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d(0, 0, 0)));
    path->insert(2.0, osg::AnimationPath::ControlPoint(osg::Vec3d(4, 0, 0), turn, osg::Vec3d(2, 2, 2)));
    path->setLoopMode(osg::AnimationPath::NO_LOOPING);
    osg::ref_ptr<osg::AnimationPathCallback> original = new osg::AnimationPathCallback(path.get());
    osg::ref_ptr<quv::ElapsedAnimationPathCallback> elapsed = new quv::ElapsedAnimationPathCallback(*original);
    osg::ref_ptr<quv::TexMatAnimationPathCallback> callback = new quv::TexMatAnimationPathCallback(elapsed.get());
    osg::ref_ptr<osg::TexMat> texMat = new osg::TexMat;
    UpdateFrames frames;

    (*callback)(texMat.get(), frames.next(2.0));
    EXPECT_DOUBLE_EQ(2.0, elapsed->getAnimationTime());
    const osg::Matrixd expected = osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::rotate(turn) *
                                  osg::Matrixd::translate(4, 0, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.ptr()[i], texMat->getMatrix().ptr()[i], 1e-9) << i;

    // Paused: the time stands and the matrix is left as it is.
    elapsed->setPause(true);
    texMat->setMatrix(osg::Matrixd::identity());
    (*callback)(texMat.get(), frames.next(1.0));
    EXPECT_DOUBLE_EQ(2.0, elapsed->getAnimationTime());
    EXPECT_TRUE(texMat->getMatrix().isIdentity());
    elapsed->setPause(false);

    // Other traversals, other attributes and an empty callback change nothing.
    osg::ref_ptr<osg::NodeVisitor> plain = new osg::NodeVisitor;
    (*callback)(texMat.get(), plain.get());
    osg::ref_ptr<osg::TexEnv> env = new osg::TexEnv;
    (*callback)(env.get(), frames.next(1.0));
    EXPECT_TRUE(texMat->getMatrix().isIdentity());
    osg::ref_ptr<quv::TexMatAnimationPathCallback> empty = new quv::TexMatAnimationPathCallback;
    (*empty)(texMat.get(), frames.next(1.0));
    EXPECT_TRUE(texMat->getMatrix().isIdentity());

    EXPECT_STREQ("quv", callback->libraryName());
    EXPECT_STREQ("TexMatAnimationPathCallback", callback->className());
    osg::ref_ptr<osg::Object> copy = callback->clone(osg::CopyOp::SHALLOW_COPY);
    auto* copied = dynamic_cast<quv::TexMatAnimationPathCallback*>(copy.get());
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(elapsed.get(), copied->getCallback());
}

TEST(PostLoadWalk, MaxCubeMapsReflectInWorldSpaceExceptOnTheBackground)
{
    auto cubeMapStateSet = [](const std::string& name) {
        osg::ref_ptr<osg::StateSet> stateSet = new osg::StateSet;
        stateSet->setName(name);
        osg::ref_ptr<osg::TextureCubeMap> cube = new osg::TextureCubeMap;
        cube->setName("osgmaxexp_cubemap");
        stateSet->setTextureAttributeAndModes(1, cube.get());
        return stateSet;
    };
    osg::ref_ptr<osg::Group> reflective = new osg::Group;
    reflective->setStateSet(cubeMapStateSet("shiny").get());
    osg::ref_ptr<osg::Group> sky = new osg::Group;
    sky->setStateSet(cubeMapStateSet("osgmaxexp_background_stateset").get());
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(reflective.get());
    root->addChild(sky.get());

    walk(root.get(), 0);
    EXPECT_NE(nullptr, dynamic_cast<const quvosg::WorldEnvironmentTexMat*>(
                           reflective->getStateSet()->getTextureAttribute(1, osg::StateAttribute::TEXMAT)));
    EXPECT_EQ(nullptr, sky->getStateSet()->getTextureAttribute(1, osg::StateAttribute::TEXMAT));
}

TEST(PostLoadWalk, VariancesBecomeStaticAndStreamsLoop)
{
    osg::ref_ptr<osg::ImageStream> stream = new osg::ImageStream;
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(stream.get());
    texture->setDataVariance(osg::Object::UNSPECIFIED);
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->setDataVariance(osg::Object::UNSPECIFIED);
    root->getOrCreateStateSet()->setTextureAttribute(0, texture.get());
    osg::ref_ptr<osg::Group> dynamic = new osg::Group;
    dynamic->setDataVariance(osg::Object::DYNAMIC);
    root->addChild(dynamic.get());

    walk(root.get(), 0);
    EXPECT_EQ(osg::Object::STATIC, root->getDataVariance());
    EXPECT_EQ(osg::Object::STATIC, texture->getDataVariance());
    EXPECT_EQ(osg::Object::DYNAMIC, dynamic->getDataVariance());
    EXPECT_EQ(osg::ImageStream::LOOPING, stream->getLoopingMode());
}

TEST(PostLoadWalk, ABackgroundRootIsReplacedByItsEyePointTransform)
{
    osg::ref_ptr<osg::Group> sky = new osg::Group;
    sky->setName("sky");
    sky->addDescription("# osgmaxexp background data\nType\tSphere");
    sky->addChild(quvtest::boxGeode("stars", osg::Vec3(), osg::Vec3(1, 1, 1)));

    osg::ref_ptr<osg::Node> result = walk(sky.get(), 0);
    auto* eyePoint = dynamic_cast<quv::MoveWithEyePointTransform*>(result.get());
    ASSERT_NE(nullptr, eyePoint);
    ASSERT_EQ(1u, eyePoint->getNumChildren());
    EXPECT_EQ("stars", eyePoint->getChild(0)->getName());
    EXPECT_EQ(0u, sky->getNumChildren());
    const osg::StateAttribute* composer = eyePoint->getStateSet()->getAttribute(
        static_cast<osg::StateAttribute::Type>(quvfx::ComposerEnableAttribute::TYPE));
    EXPECT_EQ(quvfx::ComposerEnableAttribute::instance(false), composer);
}

TEST(PostLoadWalk, LightSourcesAreReportedOrRemoved)
{
    quvtest::LoadHandlerScope handlers;
    osg::ref_ptr<osg::Group> model = quvtest::lampModel();
    LoadHandlerCalls calls;
    walk(model.get(), 0, &calls);
    // Recorded, not made: the handler hears of it only at the replay.
    EXPECT_TRUE(handlers.handler->calls().empty());
    EXPECT_FALSE(calls.empty());
    calls.replay();
    EXPECT_EQ((std::vector<std::string>{"light lamp"}), handlers.handler->calls());
    EXPECT_TRUE(calls.empty());

    osg::ref_ptr<osg::Group> dark = quvtest::lampModel();
    osg::observer_ptr<osg::Node> lamp = dark->getChild(1);
    LoadHandlerCalls none;
    walk(dark.get(), 0x4000, &none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(1u, dark->getNumChildren());
    EXPECT_FALSE(lamp.valid());
}

TEST(PostLoadWalk, ComposersAndSettingsAreReportedInOrder)
{
    quvtest::LoadHandlerScope handlers;
    osg::ref_ptr<osg::Group> root = quvtest::zUpBox();
    osg::ref_ptr<osg::DefaultUserDataContainer> block = new osg::DefaultUserDataContainer;
    block->setName("__QUVANE_SCENE_SETTINGS__");
    root->getOrCreateUserDataContainer()->addUserObject(block.get());
    root->getChild(0)->getOrCreateStateSet()->setAttribute(new quvfx::EffectComposerAttribute);

    LoadHandlerCalls calls;
    walk(root.get(), 0, &calls);
    calls.replay();
    EXPECT_EQ((std::vector<std::string>{"composer", "settings"}), handlers.handler->calls());

    LoadHandlerCalls ignored;
    walk(root.get(), 0x8000, &ignored);
    ignored.replay();
    EXPECT_EQ(3u, handlers.handler->calls().size());
}

TEST(PostLoadWalk, WithoutAHandlerNothingIsRecorded)
{
    osg::ref_ptr<LoaderUtils::LoadHandler> previous = LoaderUtils::getLoadHandler();
    LoaderUtils::setLoadHandler(nullptr);
    osg::ref_ptr<osg::Group> model = quvtest::lampModel();
    LoadHandlerCalls calls;
    walk(model.get(), 0, &calls);
    EXPECT_TRUE(calls.empty());
    LoaderUtils::setLoadHandler(previous.get());
}

TEST(PostLoadWalk, ProxiesThatLoadAtOnceGetTheirChildren)
{
    quvtest::TempDir folder;
    quvtest::writeModel(*quvtest::zUpBox(), folder.file("child.osgt"));
    auto proxyFor = [&](osg::ProxyNode::LoadingExternalReferenceMode mode) {
        osg::ref_ptr<osg::ProxyNode> proxy = new osg::ProxyNode;
        proxy->setDatabasePath(folder.path() + "/");
        proxy->setFileName(0, "child.osgt");
        proxy->setLoadingExternalReferenceMode(mode);
        return proxy;
    };

    osg::ref_ptr<osg::ProxyNode> immediate = proxyFor(osg::ProxyNode::LOAD_IMMEDIATELY);
    walk(immediate.get(), 1);
    ASSERT_EQ(1u, immediate->getNumChildren());
    EXPECT_EQ("box", immediate->getChild(0)->getName());

    osg::ref_ptr<osg::ProxyNode> deferred = proxyFor(osg::ProxyNode::DEFER_LOADING_TO_DATABASE_PAGER);
    walk(deferred.get(), 1);
    EXPECT_EQ(0u, deferred->getNumChildren());

    quvosg::addNamedUserDataContainer(deferred.get(), "__LOAD_PROXY_NODE__");
    walk(deferred.get(), 2);
    ASSERT_EQ(1u, deferred->getNumChildren());
    // Read like any model: stood upright in the engine's frame.
    EXPECT_EQ("__QUVANE_NODE__", deferred->getChild(0)->getName());

    // Children already there are not read again.
    walk(deferred.get(), 2);
    EXPECT_EQ(1u, deferred->getNumChildren());
}

TEST(PostLoadWalk, TheCallersOptionsAreNeverChanged)
{
    quvtest::TempDir folder;
    quvtest::writeModel(*quvtest::zUpBox(), folder.file("m.osgt"));
    osg::ref_ptr<osgDB::Options> shared = new osgDB::Options;
    const std::string file = folder.file("m.osgt");
    osgDB::ReaderWriter::ReadResult result = LoaderUtils::readModelFile(file.c_str(), 0x81, shared.get());
    EXPECT_TRUE(result.validNode());
    EXPECT_EQ(nullptr, shared->getPluginData("DAE-AssetUnitMeter"));
    EXPECT_TRUE(shared->getDatabasePathList().empty());

    osg::ref_ptr<osg::ProxyNode> proxy = new osg::ProxyNode;
    proxy->setDatabasePath(folder.path() + "/");
    proxy->setFileName(0, "m.osgt");
    proxy->setDatabaseOptions(shared.get());
    walk(proxy.get(), 1);
    EXPECT_EQ(1u, proxy->getNumChildren());
    EXPECT_TRUE(shared->getDatabasePathList().empty());
}

} // namespace
