// Bones through the facade: ids, the skeleton's structure, reads and sets in
// the reference-frame modes, look-at, the world placement, refused ids, the
// bone linkable and its cluster report.

#include "anim/QuvBone.h"
#include "core/QuvGlobalState.h"
#include "tests/anim/AvatarTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/RecordingClusterHandler.h"

#include <osg/Matrixf>

#include <array>
#include <sstream>
#include <list>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

using avatartest::avatarOf;
using quvtest::kHeadBone;
using quvtest::kRootBone;
using quvtest::kSpineBone;

using Floats3 = std::array<float, 3>;
using Floats4 = std::array<float, 4>;

class Bones : public avatartest::AvatarTest
{
protected:
    void SetUp() override
    {
        AvatarTest::SetUp();
        id = addAvatar();
        ASSERT_GE(id, 0);
    }

    int bone(int index) const { return id * 256 + index; }
    osgCal3D::Model& model() const { return *avatarOf(id)->getCharacterModel(); }
    Floats4 libraryRotation(int index) const
    {
        Floats4 q;
        model().GetBoneRot(index, q.data());
        return q;
    }
    Floats3 libraryPosition(int index) const
    {
        Floats3 p;
        model().GetBonePos(index, p.data());
        return p;
    }
    Floats3 translation(int index, int mode, float fill = 7.0f)
    {
        Floats3 out{fill, fill, fill};
        engine().Bone_GetTranslation(bone(index), out.data(), mode);
        return out;
    }

    int id = -1;
};

void expectNear(const Floats3& expected, const Floats3& actual)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[static_cast<std::size_t>(i)], actual[static_cast<std::size_t>(i)], 1e-5f) << i;
}

TEST(BoneIds, AnIdIsTheAvatarTimes256PlusTheIndex)
{
    EXPECT_EQ(3, Quv::instance()->Bone_GetAvatar(775));
    EXPECT_EQ(-1, Quv::instance()->Bone_GetAvatar(-1));
    EXPECT_EQ(0, Quv::instance()->Bone_GetAvatar(255));
}

TEST_F(Bones, TheSkeletonIsNamedAndListedByIds)
{
    EXPECT_EQ(bone(kHeadBone), engine().Avatar_GetBone(id, "head"));
    EXPECT_STREQ("spine", engine().Bone_GetName(bone(kSpineBone)));
    EXPECT_EQ(bone(kSpineBone), engine().Bone_GetParent(bone(kHeadBone)));
    EXPECT_EQ(-1, engine().Bone_GetParent(bone(kRootBone)));

    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().Avatar_GetBone(id, "tail"));
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Bone with name 'tail' does not exist"}, log.lines());

    // Ids already in the list grow by avatar id * 256 too.
    std::list<int> bones = {5};
    engine().Avatar_GetBoneList(id, bones, true);
    EXPECT_EQ((std::list<int>{5 + id * 256, bone(kRootBone)}), bones);
    bones.clear();
    engine().Avatar_GetBoneList(id, bones, false);
    EXPECT_EQ((std::list<int>{bone(0), bone(1), bone(2)}), bones);
    bones.clear();
    engine().Bone_GetChildren(bone(kRootBone), bones);
    EXPECT_EQ(std::list<int>{bone(kSpineBone)}, bones);
}

TEST_F(Bones, ModesWithoutAValueWriteNothingOrTheIdentity)
{
    const struct
    {
        int mode;
        bool translationWritten;
    } cases[] = {{2, false}, {3, false}, {12, false}, {-1, false}, {0, true}, {8, true}};
    for (const auto& c : cases)
    {
        // The facade first fills in (0, 0, 0); the spine stands at (0, 1, 0).
        const Floats3 t = translation(kSpineBone, c.mode);
        EXPECT_EQ(c.translationWritten ? (Floats3{0, 1, 0}) : (Floats3{0, 0, 0}), t) << c.mode;
        Floats4 q{7, 7, 7, 7};
        engine().Bone_GetQuat(bone(kSpineBone), q.data(), c.mode);
        if (c.mode != 0 && c.mode != 8)
        {
            EXPECT_EQ((Floats4{0, 0, 0, 1}), q) << c.mode;
        }
        std::array<float, 16> m;
        m.fill(7.0f);
        engine().Bone_GetMatrix(bone(kSpineBone), m.data(), c.mode);
        const osg::Matrixf identity;
        if (!c.translationWritten)
        {
            EXPECT_TRUE(std::equal(m.begin(), m.end(), identity.ptr())) << c.mode;
        }
    }
}

TEST_F(Bones, RotationsAndTranslationsReachTheLibraryInItsFrame)
{
    engine().Bone_SetRotationQuat(bone(kSpineBone), 0, 0, 2, 0, 0);
    EXPECT_EQ((Floats4{0, 0, -1, 0}), libraryRotation(kSpineBone));
    engine().Bone_SetRotationQuat(bone(kSpineBone), 0, 1, 0, 0, 8);
    EXPECT_EQ((Floats4{0, 0, -1, 0}), libraryRotation(kSpineBone));

    const struct
    {
        int index;
        int mode;
    } cases[] = {{kSpineBone, 0}, {kRootBone, 6}, {kHeadBone, 0}};
    for (const auto& c : cases)
    {
        engine().Bone_SetTranslation(bone(c.index), 1, 2, 3, c.mode);
        EXPECT_EQ((Floats3{1, 2, -3}), libraryPosition(c.index)) << c.index << " " << c.mode;
    }
    engine().Bone_SetOffset(bone(kRootBone), 0, 0, 1);
    EXPECT_EQ((Floats3{1, 2, -4}), libraryPosition(kRootBone));

    // Read back in mode 0, the values come back in the facade's frame.
    Floats4 q;
    engine().Bone_GetQuat(bone(kSpineBone), q.data(), 0);
    EXPECT_EQ((Floats4{0, 0, 1, 0}), q);
    expectNear(Floats3{1, 2, 3}, translation(kHeadBone, 0));
}

TEST_F(Bones, LookAtTurnsTheBonesAxes)
{
    // At the bone's own position: along +z.
    const Floats3 spine = translation(kSpineBone, 0);
    engine().Bone_SetLookAt(bone(kSpineBone), spine[0], spine[1], spine[2], 0, 0);
    std::array<float, 6> look;
    engine().Bone_GetLookVector(bone(kSpineBone), look.data(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR((std::array<float, 6>{0, 0, 1, 0, 1, 0})[static_cast<std::size_t>(i)],
                    look[static_cast<std::size_t>(i)], 1e-6f);

    // Straight above: side (0, 0, 1), up (1, 0, 0).
    engine().Bone_SetLookAt(bone(kSpineBone), spine[0], spine[1] + 5, spine[2], 0, 0);
    std::array<float, 16> m;
    engine().Bone_GetMatrix(bone(kSpineBone), m.data(), 0);
    const float expected[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(expected[row][col], m[static_cast<std::size_t>(row * 4 + col)], 1e-6f) << row << col;
}

TEST_F(Bones, WorldModesFollowTheAvatarNode)
{
    const Floats3 before = translation(kHeadBone, 4);
    expectNear(Floats3{0, 2, 0}, before);
    engine().Node_SetTranslation(id, 1, 0, 0, 0);
    expectNear(Floats3{1, 2, 0}, translation(kHeadBone, 4));
    expectNear(Floats3{1, 2, 0}, translation(kHeadBone, 7));
    expectNear(Floats3{0, 2, 0}, translation(kHeadBone, 6));

    // Setting in mode 4 places the bone there in the world.
    engine().Bone_SetTranslation(bone(kHeadBone), 1, 3, 0, 4);
    expectNear(Floats3{1, 3, 0}, translation(kHeadBone, 4));
    engine().Bone_SetTranslation(bone(kHeadBone), 0, 1, 0, 5);
    expectNear(Floats3{1, 4, 0}, translation(kHeadBone, 4));

    // A world rotation set on a bone reads back in the world.
    engine().Node_SetRotationQuat(id, 0, 0.7071068f, 0, 0.7071068f, 0);
    engine().Bone_SetRotationQuat(bone(kSpineBone), 0.3826834f, 0, 0, 0.9238795f, 4);
    Floats4 q;
    engine().Bone_GetQuat(bone(kSpineBone), q.data(), 4);
    EXPECT_NEAR(0.3826834f, std::abs(q[0]), 1e-5f);
    EXPECT_NEAR(0.9238795f, std::abs(q[3]), 1e-5f);
}

TEST_F(Bones, TheNodeMatrixOfABoneNameIsTheBonesMatrix)
{
    engine().Node_SetTranslation(id, 1, 0, 0, 0);
    std::array<float, 16> byName, byBone;
    engine().Node_GetMatrix(id, byName.data(), 4, "head");
    engine().Bone_GetMatrix(bone(kHeadBone), byBone.data(), 4);
    EXPECT_EQ(byBone, byName);
    EXPECT_FLOAT_EQ(1.0f, byName[12]);

    quvtest::NotifyCapture log(osg::WARN);
    std::array<float, 16> untouched;
    untouched.fill(7.0f);
    avatarOf(id)->GetMatrix(untouched.data(), 4, "tail");
    EXPECT_EQ(7.0f, untouched[0]);
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Bone with name 'tail' does not exist"}, log.lines());
}

TEST_F(Bones, EulerAxisAngleAndMatrixFormsAgree)
{
    engine().Bone_SetRotationAxisAngle(bone(kSpineBone), 0, 1, 0, 90, 0);
    Floats4 axisAngle;
    engine().Bone_GetAxisAngle(bone(kSpineBone), axisAngle.data(), 0);
    EXPECT_NEAR(1.0f, axisAngle[1], 1e-5f);
    EXPECT_NEAR(90.0f, axisAngle[3], 1e-3f);
    Floats3 euler;
    engine().Bone_GetEuler(bone(kSpineBone), euler.data(), 0);
    engine().Bone_SetRotationEuler(bone(kHeadBone), euler[0], euler[1], euler[2], 0);
    EXPECT_NEAR(libraryRotation(kSpineBone)[1], libraryRotation(kHeadBone)[1], 1e-5f);

    std::array<float, 16> m;
    engine().Bone_GetMatrix(bone(kSpineBone), m.data(), 0);
    engine().Bone_SetMatrix(bone(kRootBone), m.data(), 0);
    EXPECT_NEAR(libraryRotation(kSpineBone)[1], libraryRotation(kRootBone)[1], 1e-5f);
    expectNear(translation(kSpineBone, 0), translation(kRootBone, 0));
}

TEST_F(Bones, IdsOutsideTheSkeletonAreRefused)
{
    const int refused[] = {id * 256 + 256, bone(quvtest::kFixtureBones + 1), bone(quvtest::kFixtureBones), -1,
                           9999 * 256};
    for (int bad : refused)
    {
        EXPECT_EQ((Floats3{0, 0, 0}), ([&] {
                      Floats3 t{7, 7, 7};
                      engine().Bone_GetTranslation(bad, t.data(), 0);
                      return t;
                  })()) << bad;
        Floats4 axis{7, 7, 7, 7};
        engine().Bone_GetAxisAngle(bad, axis.data(), 0);
        EXPECT_EQ((Floats4{0, 1, 0, 0}), axis) << bad;
        std::array<float, 6> look;
        engine().Bone_GetLookVector(bad, look.data(), 0);
        EXPECT_EQ((std::array<float, 6>{0, 0, 1, 0, 1, 0}), look) << bad;
        EXPECT_EQ(nullptr, engine().Bone_GetName(bad)) << bad;
        EXPECT_EQ(-1, engine().Bone_GetParent(bad)) << bad;
        engine().Bone_SetTranslation(bad, 1, 2, 3, 0);
        EXPECT_EQ(nullptr, engine().Linkable_Get(bad, 5)) << bad;
    }
    EXPECT_EQ((Floats3{0, 1, 0}), libraryPosition(kSpineBone));
}

// A skeleton of a chain of `count` bones, each 0.1 above its parent.
std::string chainSkeleton(int count)
{
    std::ostringstream out;
    out << "<SKELETON VERSION=\"1100\" NUMBONES=\"" << count << "\">\n";
    for (int i = 0; i < count; ++i)
        out << "<BONE ID=\"" << i << "\" NAME=\"b" << i << "\" NUMCHILDS=\"" << (i + 1 < count ? 1 : 0) << "\">"
            << "<TRANSLATION>0 " << (i == 0 ? 0.0 : 0.1) << " 0</TRANSLATION><ROTATION>0 0 0 1</ROTATION>"
            << "<LOCALTRANSLATION>0 " << -0.1 * i << " 0</LOCALTRANSLATION><LOCALROTATION>0 0 0 1</LOCALROTATION>"
            << "<PARENTID>" << i - 1 << "</PARENTID>"
            << (i + 1 < count ? "<CHILDID>" + std::to_string(i + 1) + "</CHILDID>" : std::string()) << "</BONE>\n";
    out << "</SKELETON>\n";
    return out.str();
}

TEST_F(Bones, BonesFrom256OnCannotBeAddressedAndAreLeftOutWithAWarning)
{
    folder.write("long.xsf", chainSkeleton(258));
    const std::string config = folder.write("long.cfg", "skeleton = long.xsf\n");
    const int longId = engine().AddAvatar(0, -1, config.c_str(), 0);
    ASSERT_GE(longId, 0);
    EXPECT_EQ(258, avatarOf(longId)->getBoneCount());

    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(longId * 256 + 255, engine().Avatar_GetBone(longId, "b255"));
    EXPECT_EQ(-1, engine().Avatar_GetBone(longId, "b256"));
    const std::string warning = "** WARNING: Avatar " + std::to_string(longId) +
                                " has 1 bone(s) from index 256 on, which bone ids cannot address";
    EXPECT_EQ(std::vector<std::string>{warning}, log.lines());

    log.clear();
    std::list<int> bones;
    engine().Avatar_GetBoneList(longId, bones, false);
    EXPECT_EQ(256u, bones.size());
    EXPECT_EQ(longId * 256 + 255, bones.back());
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Avatar " + std::to_string(longId) +
                                       " has 2 bone(s) from index 256 on, which bone ids cannot address"},
              log.lines());
    bones.clear();
    engine().Bone_GetChildren(longId * 256 + 255, bones);
    EXPECT_TRUE(bones.empty());
}

TEST_F(Bones, AHandleOfADestroyedAvatarAnswersFalse)
{
    osg::ref_ptr<QuvBone> handle = avatarOf(id)->getBoneHandle(kHeadBone);
    ASSERT_TRUE(handle.valid());
    float out[4];
    EXPECT_TRUE(handle->getPosition(out, 0));
    EXPECT_NEAR(2.0f, out[1], 1e-6f);
    engine().Node_Remove(id, false);
    EXPECT_EQ(nullptr, handle->getAvatar());
    EXPECT_FALSE(handle->getPosition(out, 0));
    EXPECT_FALSE(handle->getOrientation(out, 0));
    handle->setPosition(1, 2, 3, 0);
}

TEST_F(Bones, WithAClusterHandlerAndNoLocalApplicationABoneOnlyReports)
{
    QuvGlobalState& global = QuvGlobalState::get();
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    global.clusterHandler = cluster;
    global.applyLocally = false;
    quv::Linkable* handle = engine().Linkable_Get(bone(kHeadBone), 5);
    ASSERT_NE(nullptr, handle);
    handle->setPosition(1, 2, 3, 0);
    handle->setOrientation(0, 1, 0, 0, 4);
    ASSERT_EQ(2u, cluster->inputs.size());
    const QuvClusterTransformRecord& position = cluster->inputs[0];
    EXPECT_EQ(4, position.kind);
    EXPECT_EQ(bone(kHeadBone), position.id);
    EXPECT_EQ(0, position.component);
    EXPECT_EQ(7, position.mode);
    EXPECT_EQ((Floats4{1, 2, 3, 0}), (Floats4{position.values[0], position.values[1], position.values[2],
                                               position.values[3]}));
    EXPECT_EQ(1, cluster->inputs[1].component);
    EXPECT_EQ(4, cluster->inputs[1].mode);
    EXPECT_EQ((Floats3{0, 1, 0}), libraryPosition(kHeadBone));

    global.applyLocally = true;
    handle->setPosition(0, 5, 0, 6);
    expectNear(Floats3{0, 4, 0}, libraryPosition(kHeadBone)); // 5 in model space, 1 above the spine
    EXPECT_EQ(3u, cluster->inputs.size());
    global.clusterHandler = nullptr;
}

} // namespace
