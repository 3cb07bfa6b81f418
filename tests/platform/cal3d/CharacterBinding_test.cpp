// The character binding over Cal3D: configuration files, core models and
// their failures, the mixer's actions and cycles with their notices, bone
// overrides, morphs, skinning, the bone palettes of skinning on the GPU and
// the update callback's time keeping.

#include "platform/cal3d/BonePalette.h"
#include "platform/cal3d/ConfigurationFile.h"
#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"
#include "platform/cal3d/SubMesh.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/TempDir.h"

#include <cal3d/animation.h>
#include <cal3d/coremesh.h>
#include <cal3d/coremodel.h>
#include <cal3d/model.h>

#include <osg/FrameStamp>
#include <osg/Uniform>
#include <osgUtil/UpdateVisitor>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using osgCal3D::CoreModel;
using osgCal3D::Model;

// --- Configuration files ---

TEST(ConfigurationFile, LinesAreKeyValuePairsWithCommentsAndBlanksRemoved)
{
    std::istringstream text("\xEF\xBB\xBFskeleton = a.xsf\r\n"
                            "  # a comment line\n"
                            "mesh=b.xmf # the body\n"
                            "no equals sign\n"
                            " = no key\n"
                            "\tname\t=\tsome value \t\n"
                            "empty =\n");
    const std::vector<osgCal3D::ConfigurationEntry> entries = osgCal3D::parseConfiguration(text);
    ASSERT_EQ(4u, entries.size());
    const std::vector<std::vector<std::string>> expected = {
        {"skeleton", "a.xsf"}, {"mesh", "b.xmf"}, {"name", "some value"}, {"empty", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i][0], entries[i].key);
        EXPECT_EQ(expected[i][1], entries[i].value);
    }
    EXPECT_EQ(1, entries[0].line);
    EXPECT_EQ(6, entries[2].line);
}

TEST(ConfigurationFile, NumbersAreReadInTheCLocale)
{
    const struct
    {
        const char* text;
        bool read;
        float value;
    } cases[] = {{"2.5", true, 2.5f}, {" +0.5", true, 0.5f}, {"-3", true, -3.0f}, {"1.5cm", true, 1.5f},
                 {"2,5", true, 2.0f}, {"x", false, 7.0f},   {"", false, 7.0f}};
    for (const auto& c : cases)
    {
        float value = 7.0f;
        EXPECT_EQ(c.read, osgCal3D::parseFloat(c.text, value)) << c.text;
        EXPECT_FLOAT_EQ(c.value, value) << c.text;
    }
}

// --- Core models ---

class RecordingCapture : public osgCal3D::ResourceCapture
{
public:
    void captureFile(const std::string& fileName) override { files.push_back(fileName); }
    std::vector<std::string> files;
};

class CoreModelTest : public ::testing::Test
{
protected:
    void TearDown() override { CoreModel::setResourceCapture(nullptr); }

    quvtest::TempDir folder;
};

TEST_F(CoreModelTest, AFixtureCharacterLoadsWithItsNamesVariablesAndFiles)
{
    osg::ref_ptr<RecordingCapture> capture = new RecordingCapture;
    CoreModel::setResourceCapture(capture.get());
    const std::string path = quvtest::writeFixtureCharacter(folder.path());
    osg::ref_ptr<CoreModel> core = new CoreModel;
    ASSERT_TRUE(core->loadConfigurationFile(path, 0, nullptr));

    EXPECT_EQ(2, core->getAnimationCount());
    EXPECT_STREQ("walk", core->getAnimationName(0));
    EXPECT_STREQ("wave", core->getAnimationName(1));
    EXPECT_EQ(nullptr, core->getAnimationName(2));
    EXPECT_EQ(1, core->getAnimationID("wave"));
    EXPECT_EQ(-1, core->getAnimationID("run"));
    EXPECT_EQ(1, core->getMeshCount());
    EXPECT_EQ(0, core->getMeshID("body"));
    EXPECT_EQ(0, core->getMorphID("grow"));
    EXPECT_STREQ("2", core->getVariable("height", "x"));
    const char* fallback = "fallback";
    EXPECT_EQ(fallback, core->getVariable("width", fallback));
    EXPECT_EQ(fallback, core->getVariable("mesh", fallback)); // keys of the format are no variables
    ASSERT_NE(nullptr, core->getMaterialStateSet(0));

    const std::vector<std::string> files = {path,
                                            folder.file("skeleton.xsf"),
                                            folder.file("body.xmf"),
                                            folder.file("walk.xaf"),
                                            folder.file("wave.xaf"),
                                            folder.file("skin.xrf"),
                                            folder.file("body_grow.xmf")};
    EXPECT_EQ(files, capture->files);
}

TEST_F(CoreModelTest, AnimationsLeftForTheirFirstUseAreReadOnceWhenAskedFor)
{
    osg::ref_ptr<RecordingCapture> capture = new RecordingCapture;
    const std::string path = quvtest::writeFixtureCharacter(folder.path());
    osg::ref_ptr<CoreModel> core = new CoreModel;
    ASSERT_TRUE(core->loadConfigurationFile(path, 1, nullptr));
    EXPECT_EQ(2, core->getAnimationCount());
    EXPECT_EQ("wave", std::string(core->getAnimationName(1)));

    CoreModel::setResourceCapture(capture.get());
    osg::ref_ptr<Model> model = new Model(core.get());
    EXPECT_FLOAT_EQ(0.5f, model->getDuration(1));
    EXPECT_TRUE(model->EnsureAnimationLoaded(1));
    EXPECT_EQ(std::vector<std::string>{folder.file("wave.xaf")}, capture->files);
    EXPECT_FALSE(model->EnsureAnimationLoaded(2));
}

TEST_F(CoreModelTest, PathAndScaleKeysPlaceAndSizeTheCharacter)
{
    quvtest::TempDir other;
    quvtest::writeFixtureCharacter(other.path());
    const std::string path = folder.write("scaled.cfg", "path=" + other.path() +
                                                            "\nskeleton=skeleton.xsf\nmesh=body.xmf\nscale=2\n");
    osg::ref_ptr<CoreModel> core = new CoreModel;
    ASSERT_TRUE(core->loadConfigurationFile(path, 0, nullptr));
    osg::ref_ptr<Model> model = new Model(core.get());
    float head[3];
    ASSERT_TRUE(model->GetBonePosAbs(quvtest::kHeadBone, head));
    EXPECT_FLOAT_EQ(4.0f, head[1]);
}

TEST_F(CoreModelTest, AFileThatCannotBeReadFailsTheLoad)
{
    quvtest::writeFixtureCharacter(folder.path());
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"no skeleton", "mesh=body.xmf\n"},
        {"missing skeleton", "skeleton=none.xsf\n"},
        {"missing mesh", "skeleton=skeleton.xsf\nmesh=none.xmf\n"},
        {"missing animation", "skeleton=skeleton.xsf\nanimation=none.xaf\n"},
        {"broken material", "skeleton=skeleton.xsf\nmaterial=body.xmf\n"},
        {"morph of an unknown mesh", "skeleton=skeleton.xsf\nmorph=grow face body_grow.xmf\n"},
        {"morph without a target", "skeleton=skeleton.xsf\nmesh=body.xmf\nmorph=grow body\n"},
    };
    for (const auto& c : cases)
    {
        osg::ref_ptr<CoreModel> core = new CoreModel;
        EXPECT_FALSE(core->loadConfigurationFile(folder.write("broken.cfg", c.text), 0, nullptr)) << c.name;
    }
    osg::ref_ptr<CoreModel> core = new CoreModel;
    EXPECT_FALSE(core->loadConfigurationFile(folder.file("absent.cfg"), 0, nullptr));
}

// --- Models ---

class NoticeLog : public osgCal3D::StateCallback
{
public:
    struct Notice
    {
        bool ended;
        int animation;
        bool user;
        bool operator==(const Notice& o) const { return ended == o.ended && animation == o.animation && user == o.user; }
    };
    void animationEnded(CalModel* model, CalAnimation* animation, bool user) override
    {
        notices.push_back({true, Model::getAnimationID(model, animation), user});
    }
    void animationFadingOut(CalModel* model, CalAnimation* animation, bool user) override
    {
        notices.push_back({false, Model::getAnimationID(model, animation), user});
    }
    std::vector<Notice> notices;
};

std::ostream& operator<<(std::ostream& out, const NoticeLog::Notice& n)
{
    return out << (n.ended ? "ended " : "fading ") << n.animation << (n.user ? " by a call" : "");
}

class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = new CoreModel;
        ASSERT_TRUE(core->loadConfigurationFile(quvtest::writeFixtureCharacter(folder.path()), 0, nullptr));
        model = new Model(core.get());
        log = new NoticeLog;
        Model::setAnimationCallback(log.get());
    }
    void TearDown() override { Model::setAnimationCallback(nullptr); }

    // Steps the model n times by the seconds.
    void step(int n, float seconds)
    {
        for (int i = 0; i < n; ++i)
            model->update(seconds);
    }

    // The skinned position of a vertex of the body.
    osg::Vec3 vertex(int index) const
    {
        const auto* vertices = static_cast<const osg::Vec3Array*>(model->getSubMeshes()[0]->getVertexArray());
        return (*vertices)[static_cast<std::size_t>(index)];
    }

    quvtest::TempDir folder;
    osg::ref_ptr<CoreModel> core;
    osg::ref_ptr<Model> model;
    osg::ref_ptr<NoticeLog> log;
};

using Notice = NoticeLog::Notice;

TEST_F(ModelTest, AnActionPlaysOnceAndTellsItsFadeAndItsEnd)
{
    ASSERT_TRUE(model->startAction(1, 0.0f, 0.15f, 1.0f, false, 0.0f, 0.0f));
    EXPECT_TRUE(model->getActionRunning(1));
    EXPECT_TRUE(model->getActionRunning());
    EXPECT_FALSE(model->getActionRunning(0));
    step(2, 0.2f);
    EXPECT_FLOAT_EQ(0.4f, model->getAnimationActionTime(1));
    EXPECT_EQ((std::vector<Notice>{{false, 1, false}}), log->notices);
    step(1, 0.2f);
    EXPECT_EQ((std::vector<Notice>{{false, 1, false}, {true, 1, false}}), log->notices);
    EXPECT_FALSE(model->getActionRunning());
    EXPECT_FLOAT_EQ(0.0f, model->getAnimationActionTime(1));
}

TEST_F(ModelTest, StartTimeAndSpeedShortenTheActionAndAutoLockHoldsTheLastPose)
{
    ASSERT_TRUE(model->startAction(0, 0.0f, 0.0f, 1.0f, true, 0.5f, 2.0f));
    EXPECT_FLOAT_EQ(2.0f, model->getAnimationActionSpeed(0));
    step(1, 0.2f);
    EXPECT_FLOAT_EQ(0.9f, model->getAnimationActionTime(0));
    step(1, 0.2f);
    EXPECT_EQ((std::vector<Notice>{{true, 0, false}}), log->notices);
    EXPECT_FALSE(model->getActionRunning(0));
    model->stopAction(0, 0.0f);
    EXPECT_EQ((std::vector<Notice>{{true, 0, false}, {false, 0, true}, {true, 0, true}}), log->notices);
}

TEST_F(ModelTest, AStoppedActionFadesOverItsDelayThenEnds)
{
    model->startAction(0, 0.0f, 0.0f, 1.0f, false, 0.0f, 1.0f);
    model->stopAction(0, 0.3f);
    EXPECT_EQ((std::vector<Notice>{{false, 0, true}}), log->notices);
    step(1, 0.2f);
    EXPECT_TRUE(model->getActionRunning(0));
    step(1, 0.2f);
    EXPECT_EQ((std::vector<Notice>{{false, 0, true}, {true, 0, true}}), log->notices);
    EXPECT_FALSE(model->getActionRunning(0));
}

TEST_F(ModelTest, SetCycleKeepsOneCycleAndTheCyclesShareOneClock)
{
    ASSERT_TRUE(model->startCycle(0, 1.0f, 0.0f));
    ASSERT_TRUE(model->startCycle(1, 0.5f, 0.0f));
    model->setAnimationCycleSpeed(2.0f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(0.5f, model->getAnimationCycleTime());
    model->setCycle(1, 0.0f);
    EXPECT_FALSE(model->getCycleRunning(0));
    EXPECT_TRUE(model->getCycleRunning(1));
    EXPECT_EQ((std::vector<Notice>{{false, 0, true}, {true, 0, true}}), log->notices);
    model->setCycle(-1, 0.5f);
    EXPECT_TRUE(model->getCycleRunning());
    step(2, 0.3f);
    EXPECT_FALSE(model->getCycleRunning());
    EXPECT_FALSE(model->startCycle(5, 1.0f, 0.0f));
}

TEST_F(ModelTest, ACycleTurnsItsBoneAndTheSkinFollows)
{
    const osg::Vec3 before = vertex(5);
    model->startCycle(1, 1.0f, 0.0f);
    model->setAnimationCycleTime(0.25f); // the middle key: the head turned 45 degrees about z
    step(1, 0.0f);
    float rotation[4];
    ASSERT_TRUE(model->GetBoneRot(quvtest::kHeadBone, rotation));
    EXPECT_NEAR(0.3826834f, rotation[2], 1e-4f);
    EXPECT_GT((vertex(5) - before).length(), 0.1f);
    EXPECT_EQ(before.y(), 2.0f);
}

TEST_F(ModelTest, BoneOverridesReplaceTheAnimatedPoseAndStay)
{
    const float quarter[4] = {0.0f, 0.0f, 0.7071068f, 0.7071068f};
    model->RotateBone(quvtest::kSpineBone, quarter);
    float read[4];
    ASSERT_TRUE(model->GetBoneRot(quvtest::kSpineBone, read));
    EXPECT_NEAR(0.7071068f, read[2], 1e-5f);
    model->startCycle(0, 1.0f, 0.0f);
    step(3, 0.1f);
    ASSERT_TRUE(model->GetBoneRot(quvtest::kSpineBone, read));
    EXPECT_NEAR(0.7071068f, read[2], 1e-5f);

    const float moved[3] = {2.0f, 0.0f, 0.0f};
    const float offset[3] = {0.0f, 0.0f, 1.0f};
    model->TranslateBone(quvtest::kRootBone, moved);
    model->OffsetBone(quvtest::kRootBone, offset);
    float position[3];
    ASSERT_TRUE(model->GetBonePos(quvtest::kRootBone, position));
    EXPECT_FLOAT_EQ(2.0f, position[0]);
    EXPECT_FLOAT_EQ(1.0f, position[2]);

    // A lock holds the head's value of the moment against the cycle that turns it.
    model->setCycle(1, 0.0f);
    model->LockBone(quvtest::kHeadBone, true, false);
    model->setAnimationCycleTime(0.25f);
    step(1, 0.0f);
    ASSERT_TRUE(model->GetBoneRot(quvtest::kHeadBone, read));
    EXPECT_NEAR(0.0f, read[2], 1e-5f);
    model->LockBone(quvtest::kHeadBone, false, false);
    step(1, 0.0f);
    ASSERT_TRUE(model->GetBoneRot(quvtest::kHeadBone, read));
    EXPECT_NEAR(0.3826834f, read[2], 1e-4f);
}

TEST_F(ModelTest, BadIndicesAreRefusedEverywhere)
{
    float out[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    for (int bad : {-1, quvtest::kFixtureBones})
    {
        EXPECT_FALSE(model->GetBonePos(bad, out)) << bad;
        EXPECT_FALSE(model->GetBoneOriginalRotAbs(bad, out)) << bad;
        EXPECT_EQ(nullptr, model->GetBoneName(bad));
        EXPECT_EQ(-1, model->GetParentBoneID(bad));
        model->RotateBone(bad, out);
        EXPECT_FALSE(model->startAction(bad + 3, 0, 0, 1, false, 0, 0));
        EXPECT_FLOAT_EQ(0.0f, model->getDuration(bad + 3));
        EXPECT_FLOAT_EQ(0.0f, model->getMorph(bad + 1));
    }
    EXPECT_FLOAT_EQ(7.0f, out[0]);
    EXPECT_FALSE(model->setVisibleMesh(false, "face"));
    EXPECT_FALSE(model->getVisibleMesh("face"));
}

TEST_F(ModelTest, TheSkeletonAndItsBindPoseAreReadable)
{
    EXPECT_EQ(quvtest::kFixtureBones, model->GetBoneCount());
    EXPECT_EQ(quvtest::kHeadBone, model->GetBoneIDFromName("head"));
    EXPECT_EQ(-1, model->GetBoneIDFromName("tail"));
    EXPECT_STREQ("spine", model->GetBoneName(1));
    EXPECT_EQ(quvtest::kSpineBone, model->GetParentBoneID(quvtest::kHeadBone));
    std::list<int> roots, all, children;
    model->GetRootBoneList(roots);
    model->GetBoneList(all);
    model->GetBoneChildren(quvtest::kRootBone, children);
    EXPECT_EQ(std::list<int>{0}, roots);
    EXPECT_EQ((std::list<int>{0, 1, 2}), all);
    EXPECT_EQ(std::list<int>{1}, children);
    float head[3];
    ASSERT_TRUE(model->GetBoneOriginalPosAbs(quvtest::kHeadBone, head));
    EXPECT_FLOAT_EQ(2.0f, head[1]);
}

TEST_F(ModelTest, MorphsAndHiddenMeshesChangeTheSkin)
{
    EXPECT_EQ(1, model->getMorphCount());
    model->setMorph(0, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, model->getMorph(0));
    step(1, 0.0f);
    EXPECT_NEAR(3.0f, vertex(5).y(), 1e-5f);
    model->clearMorph();
    step(1, 0.0f);
    EXPECT_NEAR(2.0f, vertex(5).y(), 1e-5f);

    EXPECT_TRUE(model->setVisibleMesh(false, "body"));
    EXPECT_FALSE(model->getVisibleMesh("body"));
    EXPECT_EQ(0u, model->getSubMeshes()[0]->getNodeMask());
    EXPECT_TRUE(model->setVisibleMesh(true, "body"));
    EXPECT_NE(0u, model->getSubMeshes()[0]->getNodeMask());
}

TEST_F(ModelTest, SubMeshesAnswerTheirBonesAndTakeATangentArray)
{
    osgCal3D::SubMesh* body = model->getSubMeshes()[0].get();
    EXPECT_EQ(3, body->getMaxBonesPerSkinningMesh());
    EXPECT_EQ(-1, body->getTangentIndex());
    body->setTangentIndex(6);
    EXPECT_EQ(6, body->getTangentIndex());
    const auto* tangents = dynamic_cast<const osg::Vec4Array*>(body->getVertexAttribArray(6));
    ASSERT_NE(nullptr, tangents);
    ASSERT_EQ(6u, tangents->size());
    EXPECT_NEAR(1.0f, osg::Vec3((*tangents)[0].x(), (*tangents)[0].y(), (*tangents)[0].z()).length(), 1e-3f);
    body->setTangentIndex(-1);
    EXPECT_EQ(nullptr, body->getVertexAttribArray(6));
}

// --- Bone palettes ---

// The vertex as the skinning effect's vertex stage moves it: the weighted
// sum of the palette bones' rows applied to the point.
osg::Vec3 shaderSkinned(const osg::Vec3& point, const osg::Vec4& weights, const osg::Vec4& numbers,
                        const osg::Uniform& rows)
{
    osg::Vec3 sum;
    for (int i = 0; i < 4; ++i)
    {
        if (weights[i] <= 0.0f)
            continue;
        for (unsigned r = 0; r < 3; ++r)
        {
            osg::Vec4 row;
            rows.getElement(static_cast<unsigned>(numbers[i]) * 3 + r, row);
            sum[static_cast<int>(r)] += weights[i] * (row * osg::Vec4(point, 1.0f));
        }
    }
    return sum;
}

TEST_F(ModelTest, PaletteRowsMoveTheRestPoseWhereThePhysiqueSkins)
{
    // A pose of every bone: the walk's spine, an override on the head, the
    // root moved, and the morph halfway, which lifts the top edge to 2.5.
    model->startCycle(0, 1.0f, 0.0f);
    model->setAnimationCycleTime(0.5f);
    const float tilt[4] = {0.0f, 0.0f, 0.3826834f, 0.9238795f};
    const float moved[3] = {0.25f, 0.5f, 0.0f};
    model->RotateBone(quvtest::kHeadBone, tilt);
    model->TranslateBone(quvtest::kRootBone, moved);
    model->setMorph(0, 0.5f);
    step(1, 0.0f);

    osgCal3D::BonePalette palette(core->getCalCoreModel()->getCoreMesh(0)->getCoreSubmesh(0), quvtest::kFixtureBones);
    ASSERT_TRUE(palette.isSkinnable());
    ASSERT_EQ(3, palette.size());
    osg::ref_ptr<osg::Uniform> rows = new osg::Uniform(osg::Uniform::FLOAT_VEC4, "quvfx_BoneTransform", 9);
    palette.writeRows(model->getCalModel()->getSkeleton(), rows.get());
    osg::ref_ptr<osg::Vec3Array> rest = new osg::Vec3Array;
    for (int v = 0; v < 6; ++v)
        rest->push_back(osg::Vec3(v % 2 == 0 ? -0.5f : 0.5f, v / 2 == 2 ? 2.5f : static_cast<float>(v / 2), 0.0f));
    palette.setRestVertices(*rest);
    const osg::BoundingBox bound = palette.skinnedBound(model->getCalModel()->getSkeleton());

    for (int v = 0; v < 6; ++v)
    {
        const osg::Vec4 weights = (*palette.getWeights())[static_cast<std::size_t>(v)];
        const osg::Vec4 numbers = (*palette.getNumbers())[static_cast<std::size_t>(v)];
        EXPECT_EQ(osg::Vec4(1, 0, 0, 0), weights) << v;
        EXPECT_EQ(osg::Vec4(static_cast<float>(v / 2), 0, 0, 0), numbers) << v;
        const osg::Vec3 gpu = shaderSkinned((*rest)[static_cast<std::size_t>(v)], weights, numbers, *rows);
        EXPECT_NEAR(0.0f, (gpu - vertex(v)).length(), 1e-5f) << v;
        EXPECT_TRUE(bound.contains(vertex(v), 1e-5f)) << v;
    }
    EXPECT_GT((vertex(5) - (*rest)[5]).length(), 0.1f) << "the pose moved the top";
}

// A mesh of one sub-mesh whose vertices have the influences given (bone id,
// weight), the vertices in a fan of triangles.
std::string meshOf(const std::vector<std::vector<std::pair<int, float>>>& vertices)
{
    std::ostringstream out;
    out << "<MESH VERSION=\"1100\" NUMSUBMESH=\"1\">\n  <SUBMESH NUMVERTICES=\"" << vertices.size()
        << "\" NUMFACES=\"" << vertices.size() - 2
        << "\" MATERIAL=\"0\" NUMLODSTEPS=\"0\" NUMSPRINGS=\"0\" NUMTEXCOORDS=\"0\">\n";
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        out << "    <VERTEX ID=\"" << v << "\" NUMINFLUENCES=\"" << vertices[v].size() << "\">\n"
            << "      <POS>" << std::cos(static_cast<float>(v)) << " " << std::sin(static_cast<float>(v))
            << " 0</POS>\n      <NORM>0 0 1</NORM>\n";
        for (const auto& influence : vertices[v])
            out << "      <INFLUENCE ID=\"" << influence.first << "\">" << influence.second << "</INFLUENCE>\n";
        out << "    </VERTEX>\n";
    }
    for (std::size_t f = 1; f + 1 < vertices.size(); ++f)
        out << "    <FACE VERTEXID=\"0 " << f << " " << f + 1 << "\" />\n";
    out << "  </SUBMESH>\n</MESH>\n";
    return out.str();
}

TEST_F(CoreModelTest, SubMeshesTheShaderCannotSkinAlikeAreNotSkinnable)
{
    using Influences = std::vector<std::pair<int, float>>;
    const Influences root{{0, 1.0f}};
    const struct
    {
        const char* name;
        Influences odd;
        bool skinnable;
        int bones;
    } cases[] = {{"four bones", {{0, 0.25f}, {1, 0.25f}, {2, 0.25f}, {0, 0.25f}}, true, 3},
                 {"five bones", {{0, 0.2f}, {1, 0.2f}, {2, 0.2f}, {1, 0.2f}, {0, 0.2f}}, false, 3},
                 {"no bone", {}, false, 1},
                 {"weights summing to 0.8", {{1, 0.5f}, {2, 0.3f}}, false, 3},
                 {"a bone beyond the skeleton", {{3, 1.0f}}, false, 2}};
    quvtest::writeFixtureCharacter(folder.path());
    for (const auto& c : cases)
    {
        folder.write("odd.xmf", meshOf({root, root, c.odd}));
        const std::string path = folder.write("odd.cfg", "skeleton = skeleton.xsf\nmesh = odd.xmf\nmaterial = skin.xrf\n");
        osg::ref_ptr<CoreModel> core = new CoreModel;
        ASSERT_TRUE(core->loadConfigurationFile(path, 0, nullptr)) << c.name;
        osgCal3D::BonePalette palette(core->getCalCoreModel()->getCoreMesh(0)->getCoreSubmesh(0),
                                      quvtest::kFixtureBones);
        EXPECT_EQ(c.skinnable, palette.isSkinnable()) << c.name;
        EXPECT_EQ(c.bones, palette.size()) << c.name;
    }
}

// An update traversal of one frame at the simulation time.
void updateAt(Model& model, unsigned frame, double time)
{
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    stamp->setFrameNumber(frame);
    stamp->setSimulationTime(time);
    osgUtil::UpdateVisitor visitor;
    visitor.setFrameStamp(stamp.get());
    model.accept(visitor);
}

TEST_F(ModelTest, TheUpdateCallbackScalesTimeAndKeepsTheRate)
{
    model->startCycle(0, 1.0f, 0.0f);
    model->timeScale = 0.5f;
    updateAt(*model, 1, 10.0);
    updateAt(*model, 2, 10.2);
    updateAt(*model, 2, 10.4); // the same frame again: not counted
    EXPECT_NEAR(0.1f, model->getAnimationCycleTime(), 1e-5f);

    model->updateRate = 2.0f; // at most every 0.5 s, with the time in between
    updateAt(*model, 3, 10.4);
    EXPECT_NEAR(0.1f, model->getAnimationCycleTime(), 1e-5f);
    updateAt(*model, 4, 10.7);
    EXPECT_NEAR(0.35f, model->getAnimationCycleTime(), 1e-5f);

    model->timeScale = 0.0f;
    model->updateRate = 0.0f;
    updateAt(*model, 5, 11.7);
    EXPECT_NEAR(0.35f, model->getAnimationCycleTime(), 1e-5f);
}

TEST_F(ModelTest, ModelDataAndAnimationIdsFindTheirModel)
{
    osg::ref_ptr<osg::Referenced> data = new osg::Referenced;
    model->setModelData(data.get());
    EXPECT_EQ(data.get(), Model::getUserData(model->getCalModel()));
    EXPECT_EQ(nullptr, Model::getUserData(nullptr));
    EXPECT_EQ(-1, Model::getAnimationID(model->getCalModel(), nullptr));
}

} // namespace
