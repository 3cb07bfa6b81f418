// The face-file reader: tokens, the grammar's edge cases, indices outside
// the arrays, words where numbers belong, and numbers under a comma locale.

#include "anim/FaceFile.h"
#include "anim/FaceRenderer.h"
#include "tests/anim/FaceFileCases.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/TriangleFunctor>

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

namespace {

osg::ref_ptr<QuvFaceObject> read(const std::string& text)
{
    std::istringstream in(text);
    return readFaceText(in, "test.face");
}

std::vector<std::string> tokens(const std::string& text)
{
    std::istringstream in(text);
    FaceTokenizer tokenizer(in);
    std::vector<std::string> out;
    for (std::string token = tokenizer.next(); !token.empty(); token = tokenizer.next())
        out.push_back(token);
    return out;
}

TEST(FaceTokenizer, CommentsQuotesAndBlanks)
{
    const struct
    {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"# face {\n", {}},
        {"  \t# a comment\nface", {"face"}},
        {"face # not a comment", {"face", "#", "not", "a", "comment"}},
        {"\"left eye\" {", {"left eye", "{"}},
        {"\"unclosed quote\r next", {"unclosed quote", "next"}},
        {"a\rb\r\n\tc", {"a", "b", "c"}},
        {"a \"\" b", {"a"}}, // an empty quoted token reads as the end
        {"\n\n   \n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, tokens(c.text)) << c.text;
}

TEST(FaceFile, TheGrammarsEdgeCases)
{
    EXPECT_EQ(nullptr, read("# face {\n"));
    EXPECT_EQ(nullptr, read("geometry { face }"));

    osg::ref_ptr<QuvFaceObject> face = read("face { geometry \"left eye\" { mipmap 0 } }");
    ASSERT_TRUE(face.valid());
    ASSERT_EQ(1u, face->geometries.size());
    EXPECT_EQ("left eye", face->geometries[0]->name);
    EXPECT_EQ(0, face->geometries[0]->mipmap);

    face = read("FACE { GEOMETRY g { VERTICES { 1 2 3 4 5 } Diffuse 0.5 x 0.25 1 } }");
    ASSERT_TRUE(face.valid());
    const FaceGeom& g = *face->geometries[0];
    ASSERT_EQ(1u, g.vertices->size());
    EXPECT_EQ(osg::Vec3(1, 2, 3), (*g.vertices)[0]);
    EXPECT_EQ(osg::Vec4(0.5f, 1.0f, 0.25f, 1.0f), g.diffuse); // a word leaves the component as it was

    face = read("face { morph m { word { { } } target g { 0 1 2 3 } } }");
    ASSERT_EQ(1u, face->morphs.size());
    ASSERT_EQ(1u, face->morphs[0]->targets.size());
    EXPECT_EQ("g", face->morphs[0]->targets[0]->name);

    face = read("face { geometry first { } } face { geometry second { } }");
    ASSERT_EQ(1u, face->geometries.size());
    EXPECT_EQ("first", face->geometries[0]->name);

    // The brace becomes the texture name; the geometry runs on to the next one.
    face = read("face { geometry g { texture } vertices { 1 1 1 } } geometry h { } }");
    ASSERT_EQ(2u, face->geometries.size());
    EXPECT_EQ("}", face->geometries[0]->texture);
    EXPECT_EQ(1u, face->geometries[0]->vertices->size());

    face = read("face geometry g { }");
    ASSERT_TRUE(face.valid());
    EXPECT_TRUE(face->geometries.empty());
}

TEST(FaceFile, IndicesOutsideTheArraysAreDroppedWithOneWarning)
{
    quvtest::NotifyCapture log(osg::WARN);
    osg::ref_ptr<QuvFaceObject> face = read(facetest::malformedFaceTexts()[2].text);
    ASSERT_TRUE(face.valid());
    const FaceGeom& g = *face->geometries[0];
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), g.vertexIndices);
    EXPECT_EQ((std::vector<unsigned>{0, 0, 0}), g.texIndices);
    EXPECT_EQ((std::vector<unsigned>{0}), g.clampIndices);
    const FaceTarget& t = *face->morphs[0]->targets[0];
    EXPECT_EQ((std::vector<unsigned>{2}), t.vertexIndices);
    ASSERT_EQ(1u, t.offsets->size());
    EXPECT_EQ(osg::Vec3(0, 1, 0), (*t.offsets)[0]);
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Face file 'test.face' has indices outside its arrays; they "
                                       "were left out"},
              log.lines());

    log.clear();
    face = read("face { geometry g { vertices { 0 0 0 1 0 0 0 1 0 } vertexIndices { 0 1 2 } } }");
    EXPECT_TRUE(log.lines().empty());
    face = read(facetest::malformedFaceTexts()[3].text);
    EXPECT_TRUE(face->geometries[0]->vertexIndices.empty());
}

TEST(FaceFile, WordsWhereNumbersBelongAreSkipped)
{
    osg::ref_ptr<QuvFaceObject> face = read(facetest::malformedFaceTexts()[4].text);
    ASSERT_TRUE(face.valid());
    const FaceGeom& g = *face->geometries[0];
    EXPECT_EQ(osg::Vec3(1, 0, 0), (*g.vertices)[1]); // a word in a float list is 0
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), g.vertexIndices);
    const FaceTarget& t = *face->morphs[0]->targets[0];
    EXPECT_EQ((std::vector<unsigned>{1}), t.vertexIndices); // the group led by a word is left out
    EXPECT_EQ(osg::Vec3(0, 0, 0), (*t.offsets)[0]);
}

TEST(FaceFile, NumbersMeanTheSameUnderACommaLocale)
{
    const std::string text = "face { geometry g { vertices { 0.5 1.25 -2.75 1 0 0 0 1 0 } diffuse 0.5 0.5 0.5 1 "
                             "vertexIndices { 0 1 2 } } morph m { target g { 0 0.5 0 0 } } }";
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps.sh makes it)";
    osg::ref_ptr<QuvFaceObject> face = read(text);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(face.valid());
    EXPECT_EQ(osg::Vec3(0.5f, 1.25f, -2.75f), (*face->geometries[0]->vertices)[0]);
    EXPECT_EQ(0.5f, face->geometries[0]->diffuse.x());
    EXPECT_EQ(osg::Vec3(0.5f, 0, 0), (*face->morphs[0]->targets[0]->offsets)[0]);
}

TEST(FaceFile, CopiesHaveTheirOwnArraysAndWeights)
{
    osg::ref_ptr<QuvFaceObject> face = read("face { geometry g { vertices { 0 0 0 } } morph m { target g { 0 1 1 1 } } }");
    face->morphs[0]->targets[0]->weight = 0.7f;
    osg::ref_ptr<QuvFaceObject> copy = new QuvFaceObject(*face);
    EXPECT_EQ(0.0f, copy->morphs[0]->targets[0]->weight);
    EXPECT_NE(face->geometries[0]->vertices.get(), copy->geometries[0]->vertices.get());
    EXPECT_EQ(*face->geometries[0]->vertices, *copy->geometries[0]->vertices);
    EXPECT_NE(face->morphs[0]->targets[0]->offsets.get(), copy->morphs[0]->targets[0]->offsets.get());
}

TEST(FaceFile, AFileIsReadInBinaryModeAndAMissingOneIsNull)
{
    quvtest::TempDir folder;
    const std::string path = folder.write("f.face", "face\r\n{\r\ngeometry g\r\n{\r\n}\r\n}\r\n");
    osg::ref_ptr<QuvFaceObject> face = readFaceFile(path);
    ASSERT_TRUE(face.valid());
    EXPECT_EQ(path, face->name);
    EXPECT_EQ("g", face->geometries[0]->name);
    EXPECT_EQ(nullptr, readFaceFile(folder.file("absent.face")));
}

// Counts the triangles a primitive functor is given.
struct TriangleCount
{
    int triangles = 0;
    void operator()(const osg::Vec3&, const osg::Vec3&, const osg::Vec3&) { ++triangles; }
};

TEST(FaceFile, EveryMalformedTextBuildsAndDeformsWithinItsArrays)
{
    for (const facetest::FaceFileCase& c : facetest::malformedFaceTexts())
    {
        osg::ref_ptr<QuvFaceObject> face = read(c.text);
        if (!face)
            continue;
        osg::ref_ptr<QuvFaceRenderer> renderer = new QuvFaceRenderer(face.get());
        for (std::size_t m = 0; m < face->morphs.size(); ++m)
            for (const osg::ref_ptr<FaceTarget>& target : face->morphs[m]->targets)
                target->weight = 1.0f;
        renderer->setNeckTransform(osg::Matrixd::translate(1, 2, 3));
        for (const osg::ref_ptr<FaceRenderer>& drawable : renderer->renderers())
        {
            drawable->deform(1);
            osg::TriangleFunctor<TriangleCount> count;
            drawable->accept(count);
            EXPECT_EQ(static_cast<int>(drawable->getGeometry()->vertexIndices.size() / 3), count.triangles) << c.name;
        }
    }
}

} // namespace
