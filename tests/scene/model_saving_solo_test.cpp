// Saving models through the facade, the scene-settings block, and
// backgrounds of 3ds Max exports.

#include "anim/AnimationAdapters.h"
#include "core/QuvEngineState.h"
#include "effects/builtin/FogAttribute.h"
#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "render/quvosg/NamedUserData.h"
#include "render/quvosg/NodeMask.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/MoveWithEyePointTransform.h"
#include "scene/QuvNode.h"
#include "scene/QuvSceneSettingsApplyCallback.h"
#include "scene/TexMatAnimationPathCallback.h"
#include "tests/scene/LoaderTestSupport.h"
#include "tests/scene/SharingModel.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/TempDir.h"

#include <osg/Fog>
#include <osg/TexMat>
#include <osg/UserDataContainer>
#include <osg/ValueObject>
#include <osgDB/ReadFile>

#include <gtest/gtest.h>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvNode& nodeOf(int id) { return *QuvEngineState::get().context().nodes.get(id); }

// The first node of the kind at or below the root, in traversal order.
template <class T>
T* findFirst(osg::Node* root)
{
    struct Finder : osg::NodeVisitor
    {
        Finder() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Node& node) override
        {
            if (!found)
                found = dynamic_cast<T*>(&node);
            traverse(node);
        }
        T* found = nullptr;
    } finder;
    if (root)
        root->accept(finder);
    return finder.found;
}

// The scene-settings callbacks in the node's cull callback chain.
int settingsCallbacks(osg::Node* node)
{
    int count = 0;
    for (osg::Callback* c = node ? node->getCullCallback() : nullptr; c; c = c->getNestedCallback())
        count += dynamic_cast<QuvSceneSettingsApplyCallback*>(c) ? 1 : 0;
    return count;
}

// The box model carrying a scene-settings block on its root.
osg::ref_ptr<osg::Group> settingsModel(int fogMode)
{
    osg::ref_ptr<osg::Group> root = quvtest::zUpBox();
    osg::ref_ptr<osg::DefaultUserDataContainer> block = new osg::DefaultUserDataContainer;
    block->setName("__QUVANE_SCENE_SETTINGS__");
    block->addUserObject(new osg::IntValueObject("version", 1));
    block->addUserObject(new osg::IntValueObject("fog_mode", fogMode));
    block->addUserObject(new osg::DoubleValueObject("fog_density", 0.5));
    block->addUserObject(new osg::DoubleValueObject("fog_start", 2.0));
    block->addUserObject(new osg::DoubleValueObject("fog_end", 40.0));
    block->addUserObject(new osg::Vec3fValueObject("fog_color", osg::Vec3f(0.1f, 0.2f, 0.3f)));
    block->addUserObject(new osg::Vec3fValueObject("ambient_color", osg::Vec3f(0.4f, 0.5f, 0.6f)));
    root->getOrCreateUserDataContainer()->addUserObject(block.get());
    return root;
}

// The loaded root inside the node's coordinate-frame wrapper.
osg::Node* loadedRoot(int id)
{
    osg::Node* model = nodeOf(id).getModel();
    return model->getName() == "__QUVANE_NODE__" ? model->asGroup()->getChild(0) : model;
}

TEST(ModelSaving, SavedModelsAreMarkedCleanAndNotRotatedTwice)
{
    quvtest::TempDir folder;
    const std::string source = folder.file("source.osgt");
    quvtest::writeModel(*settingsModel(GL_LINEAR), source);
    const int id = engine().AddChild(0, -1, source.c_str(), 0);
    ASSERT_NE(-1, id);
    const auto upright = quvtest::boxSizes(engine(), id);
    ASSERT_NEAR(3.0f, upright[1], 1e-5);
    ASSERT_EQ(1, settingsCallbacks(loadedRoot(id)));

    for (const char* extension : {"osgt", "osgb"})
    {
        SCOPED_TRACE(extension);
        const std::string saved = folder.file(std::string("saved.") + extension);
        EXPECT_TRUE(engine().Node_Save(id, saved.c_str()));

        osg::ref_ptr<osg::Node> written = osgDB::readRefNodeFile(saved);
        ASSERT_TRUE(written.valid());
        EXPECT_TRUE(quvosg::hasNamedUserDataContainer(written.get(), "__QUVANE_EXPORT__"));
        osg::Node* box = findNamedNode(written.get(), "box");
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(nullptr, box->getCullCallback());
        EXPECT_NE(nullptr, quvosg::getNamedUserDataContainer(box, "__QUVANE_SCENE_SETTINGS__"));
        EXPECT_TRUE(quvosg::hasNamedUserDataContainer(nodeOf(id).getModel(), "__QUVANE_EXPORT__"));
        EXPECT_EQ(1, settingsCallbacks(loadedRoot(id)));

        const int reloaded = engine().AddChild(0, -1, saved.c_str(), 0);
        ASSERT_NE(-1, reloaded);
        const auto again = quvtest::boxSizes(engine(), reloaded);
        EXPECT_NEAR(3.0f, again[1], 1e-5);
        EXPECT_NEAR(2.0f, again[2], 1e-5);
    }
}

TEST(ModelSaving, RunTimeAdditionsStayOutOfTheFileAndComeBack)
{
    quvtest::TempDir folder;
    const std::string source = folder.file("plain.osgt");
    quvtest::writeModel(*quvtest::zUpBox(), source);
    const int id = engine().AddChild(0, -1, source.c_str(), 1);
    ASSERT_NE(-1, id);
    osg::StateSet* stateSet = nodeOf(id).getModel()->getOrCreateStateSet();
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d()));
    osg::ref_ptr<osg::AnimationPathCallback> plain = new osg::AnimationPathCallback(path.get());
    osg::ref_ptr<quv::TexMatAnimationPathCallback> animation =
        new quv::TexMatAnimationPathCallback(new quv::ElapsedAnimationPathCallback(*plain));
    osg::ref_ptr<osg::TexMat> texMat = new osg::TexMat;
    texMat->setUpdateCallback(animation.get());
    stateSet->setTextureAttribute(0, texMat.get());
    stateSet->setAttribute(new quvfx::EffectComposerAttribute);
    stateSet->setAttribute(quvfx::ComposerEnableAttribute::instance(false));

    const std::string saved = folder.file("dressed.osgt");
    ASSERT_TRUE(engine().Node_Save(id, saved.c_str()));
    const std::string text = quvtest::readBytes(saved);
    EXPECT_NE(std::string::npos, text.find("__QUVANE_EXPORT__"));
    for (const char* engineClass : {"TexMatAnimationPathCallback", "EffectComposerAttribute", "ComposerEnableAttribute"})
        EXPECT_EQ(std::string::npos, text.find(engineClass)) << engineClass;
    EXPECT_EQ(animation.get(), texMat->getUpdateCallback());
    EXPECT_NE(nullptr, stateSet->getAttribute(
                           static_cast<osg::StateAttribute::Type>(quvfx::EffectComposerAttribute::TYPE)));
    EXPECT_NE(nullptr, stateSet->getAttribute(
                           static_cast<osg::StateAttribute::Type>(quvfx::ComposerEnableAttribute::TYPE)));
}

// The saver writes a copy of the model; the file is the one the model itself
// gives, what it shares written once.
TEST(ModelSaving, TheCopyWritesTheFileTheModelItselfGives)
{
    quvtest::TempDir folder;
    for (const char* extension : {"osgt", "osgb"})
    {
        SCOPED_TRACE(extension);
        const std::string inPlace = folder.file(std::string("in-place.") + extension);
        const std::string copied = folder.file(std::string("copied.") + extension);
        quvtest::SharingModel expected = quvtest::sharingModel();
        ASSERT_TRUE(quvtest::saveInPlace(*expected.root, inPlace));
        quvtest::SharingModel model = quvtest::sharingModel();
        ASSERT_EQ(osgDB::ReaderWriter::WriteResult::FILE_SAVED,
                  LoaderUtils::saveModel(model.root.get(), copied.c_str()).status());
        const std::string bytes = quvtest::readBytes(copied);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == quvtest::readBytes(inPlace)) << "the files differ";
        EXPECT_TRUE(quvosg::hasNamedUserDataContainer(model.root.get(), "__QUVANE_EXPORT__"));
        if (extension != std::string("osgt"))
            continue;
        for (const char* kept : {"quvfx::ParticleSystem", "__QUVANE_SCENE_SETTINGS__", "__QUVANE_EXPORT__"})
            EXPECT_NE(std::string::npos, bytes.find(kept)) << kept;
        EXPECT_EQ(std::string::npos, bytes.find("EffectComposerAttribute"));
        // Shared objects are written once and then named by their id.
        EXPECT_EQ(bytes.find("Name \"leaf\""), bytes.rfind("Name \"leaf\""));
        EXPECT_EQ(bytes.find("gl_FragColor"), bytes.rfind("gl_FragColor"));
    }
}

TEST(ModelSaving, AnExtensionWithoutAWriterGivesFalse)
{
    quvtest::TempDir folder;
    const int id = engine().AddChild(0, -1, quvtest::dataFile("tri.obj").c_str(), 0);
    ASSERT_NE(-1, id);
    EXPECT_FALSE(engine().Node_Save(id, folder.file("out.fbx").c_str()));
    EXPECT_FALSE(engine().Node_Save(id, folder.file("out.wrl").c_str()));
    EXPECT_FALSE(engine().Node_Save(-1, folder.file("out.osgt").c_str()));
}

TEST(SceneSettings, TheBlockTurnsCullingOffAndAddsOneCallbackUnlessIgnored)
{
    quvtest::TempDir folder;
    const std::string file = folder.file("settings.osgt");
    quvtest::writeModel(*settingsModel(GL_LINEAR), file);

    const int applied = engine().AddChild(0, -1, file.c_str(), 1);
    ASSERT_NE(-1, applied);
    osg::Node* root = loadedRoot(applied);
    EXPECT_FALSE(root->getCullingActive());
    ASSERT_EQ(1, settingsCallbacks(root));
    auto* callback = dynamic_cast<QuvSceneSettingsApplyCallback*>(root->getCullCallback());
    ASSERT_NE(nullptr, callback->getFog());
    EXPECT_EQ(osg::Fog::LINEAR, callback->getFog()->getMode());
    EXPECT_FLOAT_EQ(0.5f, callback->getFog()->getDensity());
    EXPECT_FLOAT_EQ(40.0f, callback->getFog()->getEnd());
    EXPECT_EQ(osg::Vec4(0.1f, 0.2f, 0.3f, 1.0f), callback->getFog()->getColor());
    osg::Vec3f ambient;
    callback->getAmbient()->get(ambient);
    EXPECT_EQ(osg::Vec3f(0.4f, 0.5f, 0.6f), ambient);
    EXPECT_EQ("quvfx_AmbientColor", callback->getAmbient()->getName());
    // A clone is a plain callback: files never hold the engine's.
    osg::ref_ptr<osg::Object> clone = callback->clone(osg::CopyOp::SHALLOW_COPY);
    EXPECT_EQ(nullptr, dynamic_cast<QuvSceneSettingsApplyCallback*>(clone.get()));

    const int ignored = engine().AddChild(0, -1, file.c_str(), 0x8001);
    ASSERT_NE(-1, ignored);
    EXPECT_TRUE(loadedRoot(ignored)->getCullingActive());
    EXPECT_EQ(0, settingsCallbacks(loadedRoot(ignored)));
}

TEST(SceneSettings, FogModeZeroMakesNoFogButKeepsTheAmbientColour)
{
    quvtest::TempDir folder;
    const std::string file = folder.file("nofog.osgt");
    quvtest::writeModel(*settingsModel(0), file);
    const int id = engine().AddChild(0, -1, file.c_str(), 1);
    auto* callback = dynamic_cast<QuvSceneSettingsApplyCallback*>(loadedRoot(id)->getCullCallback());
    ASSERT_NE(nullptr, callback);
    EXPECT_EQ(nullptr, callback->getFog());
    EXPECT_NE(nullptr, callback->getAmbient());
}

TEST(SceneSettings, MissingKeysStayZero)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::DefaultUserDataContainer> block = new osg::DefaultUserDataContainer;
    block->setName("__QUVANE_SCENE_SETTINGS__");
    block->addUserObject(new osg::IntValueObject("fog_mode", GL_EXP));
    block->addUserObject(new osg::FloatValueObject("fog_density", 3.0f)); // of another type
    root->getOrCreateUserDataContainer()->addUserObject(block.get());
    LoaderUtils::SceneSettings settings;
    settings.diffuseModel = 7;
    ASSERT_TRUE(LoaderUtils::readSceneSettings(root.get(), settings));
    EXPECT_EQ(GL_EXP, settings.fogMode);
    EXPECT_EQ(0.0, settings.fogDensity);
    EXPECT_EQ(7, settings.diffuseModel);
    EXPECT_EQ(0, settings.version);

    osg::ref_ptr<osg::Group> plain = new osg::Group;
    EXPECT_FALSE(LoaderUtils::readSceneSettings(plain.get(), settings));
}

// A group with the background description of the type and one box child.
osg::ref_ptr<osg::Group> background(const std::string& name, const std::string& type)
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->setName(name);
    group->addDescription("# osgmaxexp background data\nType\t" + type + "\n");
    group->addChild(quvtest::boxGeode(name + "-content", osg::Vec3(), osg::Vec3(1, 1, 1)));
    group->setNodeMask(0xff);
    return group;
}

TEST(Backgrounds, ACubeRootKeepsItsContentUnderTheEyePointTransform)
{
    quvtest::TempDir folder;
    const std::string file = folder.file("sky.osgt");
    quvtest::writeModel(*background("sky", "Cube"), file);
    const int id = engine().AddChild(0, -1, file.c_str(), 1);
    ASSERT_NE(-1, id);
    auto* eyePoint = dynamic_cast<quv::MoveWithEyePointTransform*>(nodeOf(id).getModel());
    ASSERT_NE(nullptr, eyePoint);
    EXPECT_EQ("sky", eyePoint->getName());
    ASSERT_EQ(1u, eyePoint->getNumChildren());
    EXPECT_EQ("sky-content", eyePoint->getChild(0)->getName());
    EXPECT_FALSE(eyePoint->getCullingActive());
    EXPECT_EQ(0u, quvosg::getNodeMask(eyePoint) & 0x23u);
    EXPECT_NE(nullptr, eyePoint->getCullCallback());
}

TEST(Backgrounds, OnlyCubesAndSpheresMoveWithTheEye)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(background("cube", "Cube"));
    root->addChild(background("sphere", "Sphere"));
    root->addChild(background("plane", "Plane"));
    quvtest::TempDir folder;
    const std::string file = folder.file("skies.osgt");
    quvtest::writeModel(*root, file);
    const int id = engine().AddChild(0, -1, file.c_str(), 1);
    ASSERT_NE(-1, id);
    osg::Node* model = nodeOf(id).getModel();
    EXPECT_NE(nullptr, dynamic_cast<quv::MoveWithEyePointTransform*>(findNamedNode(model, "cube")));
    EXPECT_NE(nullptr, dynamic_cast<quv::MoveWithEyePointTransform*>(findNamedNode(model, "sphere")));
    osg::Node* plane = findNamedNode(model, "plane");
    ASSERT_NE(nullptr, plane);
    EXPECT_EQ(nullptr, dynamic_cast<quv::MoveWithEyePointTransform*>(plane));
    EXPECT_TRUE(plane->getCullingActive());
    EXPECT_EQ(0xffu & ~0x23u, quvosg::getNodeMask(plane));
    EXPECT_NE(nullptr, plane->getCullCallback());
}

} // namespace
