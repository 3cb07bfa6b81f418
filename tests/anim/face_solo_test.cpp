// Talking faces through the facade: loading and the cache of copies, morph
// weights and names, the neck transform, split-off geometries, and a face
// linked to an avatar's head and neck.

#include "anim/QuvFace.h"
#include "core/QuvEngineState.h"
#include "tests/anim/AvatarTestSupport.h"
#include "tests/anim/FaceTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <list>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *Quv::instance(); }
QuvFace* faceOf(int id) { return dynamic_cast<QuvFace*>(QuvEngineState::get().context().nodes.get(id)); }

// The vertices the face's geometry draws this frame.
std::vector<osg::Vec3> drawn(int face, int geometry, int frame)
{
    FaceRenderer* renderer = faceOf(face)->getRenderer()->renderers()[static_cast<std::size_t>(geometry)].get();
    renderer->deform(frame);
    const auto& vertices = *static_cast<const osg::Vec3Array*>(renderer->getVertexArray());
    return std::vector<osg::Vec3>(vertices.begin(), vertices.end());
}

class Faces : public ::testing::Test
{
protected:
    void SetUp() override { path = folder.write("test.face", facetest::testFaceText()); }

    int addFace() { return engine().AddFace(0, -1, path.c_str()); }

    quvtest::TempDir folder;
    std::string path;
};

TEST_F(Faces, AFaceNamesItsGeometriesAndMorphsAndBlendsByWeight)
{
    const int id = addFace();
    ASSERT_GE(id, 0);
    EXPECT_EQ(5, engine().Node_GetType(id));
    std::list<std::string> names = {"kept"};
    engine().Face_GetGeomNames(id, names);
    engine().Face_GetMorphNames(id, names);
    EXPECT_EQ((std::list<std::string>{"kept", "left", "right", "open"}), names);
    EXPECT_EQ(0, engine().Face_GetMorphID(id, "open"));
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().Face_GetMorphID(id, "smile"));
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Morph doesn't exist: smile"}, log.lines());

    const std::vector<osg::Vec3> rest = drawn(id, 0, 1);
    engine().Face_SetMorph(id, 0, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, engine().Face_GetMorph(id, 0));
    const std::vector<osg::Vec3> open = drawn(id, 0, 2);
    EXPECT_FLOAT_EQ(rest[2].y() + 0.5f, open[2].y()); // corner 2 is vertex 2, lifted by half
    EXPECT_EQ(rest[0], open[0]);
    EXPECT_EQ(open, drawn(id, 0, 2)); // once per frame

    engine().Face_SetMorph(id, 5, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, engine().Face_GetMorph(id, 5));
    faceOf(id)->Reset();
    EXPECT_FLOAT_EQ(0.0f, engine().Face_GetMorph(id, 0));
    engine().Face_SetMorph(id, 0, 1.0f);
    engine().Face_ClearMorph(id);
    EXPECT_EQ(rest, drawn(id, 0, 3));

    for (int bad : {engine().AddGroup(0, -1), 9999})
    {
        EXPECT_FLOAT_EQ(0.0f, engine().Face_GetMorph(bad, 0));
        EXPECT_EQ(-1, engine().Face_GetMorphID(bad, "open"));
    }
}

TEST_F(Faces, LaterAddsOfAFileAreCopiesWithTheirOwnWeights)
{
    const int first = addFace();
    quvtest::NotifyCapture log(osg::NOTICE);
    const int second = addFace();
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(0, log.countLine("Loading File: " + path)); // no read, no status line
    engine().Face_SetMorph(first, 0, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, engine().Face_GetMorph(second, 0));
    EXPECT_NE(faceOf(first)->getFaceObject(), faceOf(second)->getFaceObject());
    EXPECT_STREQ(path.c_str(), faceOf(second)->GetFilename());

    const int clone = engine().Node_Clone(0, -1, first);
    EXPECT_FLOAT_EQ(1.0f, engine().Face_GetMorph(clone, 0));
}

TEST_F(Faces, AFileThatCannotBeReadGivesTheErrorLine)
{
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().AddFace(0, -1, "absent.face"));
    const std::string empty = folder.write("empty.face", "geometry { }\n");
    EXPECT_EQ(-1, engine().AddFace(0, -1, empty.c_str()));
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Failed to load face file: absent.face",
                                        "** ERROR: Failed to load face file: " + empty}),
              log.lines());
}

TEST_F(Faces, TheNeckTransformMovesOnlyTheClampVertices)
{
    const int id = addFace();
    const std::vector<osg::Vec3> rest = drawn(id, 1, 1);
    const std::vector<osg::Vec3> left = drawn(id, 0, 1);
    const osg::Matrixf neck = osg::Matrixf::translate(0, 0, 2);
    engine().Face_SetNeckTransform(id, neck.ptr());
    const std::vector<osg::Vec3> moved = drawn(id, 1, 2);
    // Corners 2 and 4 are the clamp vertex 2.
    EXPECT_EQ(rest[2] + osg::Vec3(0, 0, 2), moved[2]);
    EXPECT_EQ(rest[4] + osg::Vec3(0, 0, 2), moved[4]);
    EXPECT_EQ(rest[0], moved[0]);
    EXPECT_EQ(left, drawn(id, 0, 2)); // no clamp vertex
}

TEST_F(Faces, ASplitGeometryKeepsItsPlaceAndLeavesTheFileShapeAlone)
{
    const int id = addFace();
    EXPECT_EQ(nullptr, faceOf(id)->GetChild("left", 1));
    EXPECT_EQ(nullptr, faceOf(id)->GetChild("nose", 0));

    const int child = engine().Node_GetChild(id, "left", 0);
    ASSERT_GE(child, 0);
    EXPECT_EQ(child, engine().Node_GetChild(id, "left", 0));
    // Its vertices sit about its own centre (-0.5, 0.5, 0), and its node
    // stands there: in the world it is where it was.
    const std::vector<osg::Vec3> local = drawn(id, 0, 1);
    EXPECT_EQ(osg::Vec3(-0.5f, -0.5f, 0), local[0]);
    float box[6];
    engine().Node_GetBoundingBox(child, box, 4, nullptr, 0);
    EXPECT_NEAR(-0.5f, box[3], 1e-5f);
    EXPECT_NEAR(0.5f, box[4], 1e-5f);
    // The morph still reaches the split geometry.
    engine().Face_SetMorph(id, 0, 1.0f);
    EXPECT_FLOAT_EQ(local[2].y() + 1.0f, drawn(id, 0, 2)[2].y());

    const int later = addFace();
    EXPECT_EQ(osg::Vec3(-1, 0, 0), drawn(later, 0, 3)[0]);
}

TEST_F(Faces, ALinkedFaceFollowsTheHeadOfTheAvatar)
{
    const std::string character = quvtest::writeFixtureCharacter(folder.path());
    const int avatar = engine().AddAvatar(0, -1, character.c_str(), 0);
    const int id = addFace();
    engine().Face_LinkToAvatar(id, avatar * 256 + quvtest::kHeadBone, avatar * 256 + quvtest::kSpineBone);
    engine().Update(0x80, 0.0);
    float position[3];
    engine().Node_GetTranslation(id, position, 0);
    EXPECT_NEAR(0.0f, position[0], 1e-5f);
    EXPECT_NEAR(2.0f, position[1], 1e-5f);

    engine().Node_SetTranslation(avatar, 3, 0, -1, 0);
    engine().Update(0x80, 0.0);
    engine().Node_GetTranslation(id, position, 0);
    EXPECT_NEAR(3.0f, position[0], 1e-5f);
    EXPECT_NEAR(2.0f, position[1], 1e-5f);
    EXPECT_NEAR(-1.0f, position[2], 1e-5f);
    // The neck stands 1 below the head: the clamp vertex goes down by 1.
    const std::vector<osg::Vec3> rest = drawn(id, 1, 0);
    EXPECT_NEAR(0.0f, rest[2].y(), 1e-5f);

    engine().Node_Remove(id, false);
    engine().Update(0x80, 0.0);
}

} // namespace
