#include "scene/QuvTransform.h"

#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The transform written by every case: every field away from its default.
osg::ref_ptr<QuvTransform> makeTransform()
{
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->setName("placed");
    t->setPosition(1.5f, -2.25f, 3.0f, 0);
    // Unnormalised on purpose: only the dot-osg reader normalises.
    t->setRotationValue(osg::Quat(0.5, 1.0, 1.5, 2.0));
    t->setScaleValue(osg::Vec3f(2.0f, 0.5f, 4.0f));
    t->setCenter(0.25f, 0.5f, -1.0f);
    t->setBillboardMode(QuvTransform::YAXIS_BILLBOARD);
    t->setTraverseChildren(false);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->setName("content");
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 1.0f)));
    t->addChild(geode);
    return t;
}

// Fixture files live in tests/scene/data (an absolute path: a compiler cache
// may hand the compiler relative source paths).
std::string dataFile(const char* name) { return std::string(QUV_TEST_SOURCE_DIR) + "/scene/data/" + name; }

TEST(QuvTransformFilesTest, RoundTrip)
{
    struct Case { const char* extension; bool normalised; };
    const Case cases[] = {{"osgt", false}, {"osgb", false}, {"osg", true}};
    quvtest::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extension);
        const std::string file = dir.file(std::string("transform.") + c.extension);
        osg::ref_ptr<QuvTransform> written = makeTransform();
        ASSERT_TRUE(osgDB::writeNodeFile(*written, file));

        osg::ref_ptr<osg::Node> node = osgDB::readNodeFile(file);
        ASSERT_TRUE(node.valid());
        QuvTransform* read = dynamic_cast<QuvTransform*>(node.get());
        ASSERT_NE(read, nullptr) << node->className();
        EXPECT_EQ(read->getName(), "placed");
        EXPECT_EQ(read->getPosition(0), written->getPosition(0));
        EXPECT_EQ(read->getScale(0), written->getScale(0));
        EXPECT_EQ(read->getCenterValue(), written->getCenterValue());
        EXPECT_EQ(read->getBillboardMode(), QuvTransform::YAXIS_BILLBOARD);
        EXPECT_FALSE(read->getTraverseChildren());
        osg::Quat expected = written->getRotation(0);
        if (c.normalised)
        {
            expected /= expected.length();
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(read->getRotation(0)[i], expected[i], 1e-6) << i;
        }
        else
            EXPECT_EQ(read->getRotation(0), expected);
        ASSERT_EQ(read->getNumChildren(), 1u);
        EXPECT_EQ(read->getChild(0)->getName(), "content");
        EXPECT_NE(read->getChild(0)->asGeode(), nullptr);
    }
}

TEST(QuvTransformFilesTest, DefaultsAreOmittedFromText)
{
    quvtest::TempDir dir;
    osg::ref_ptr<QuvTransform> plain = new QuvTransform;
    plain->setPosition(1, 2, 3, 0);
    const std::string file = dir.file("plain.osgt");
    ASSERT_TRUE(osgDB::writeNodeFile(*plain, file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("quv::QuvTransform"), std::string::npos);
    EXPECT_NE(text.str().find("Translate"), std::string::npos);
    EXPECT_EQ(text.str().find("Rotation"), std::string::npos);
    EXPECT_EQ(text.str().find("BillboardMode"), std::string::npos);
    EXPECT_EQ(text.str().find("TraverseChildren"), std::string::npos);
}

TEST(QuvTransformFilesTest, PartialDotOsgKeepsDefaults)
{
    osg::ref_ptr<osg::Node> node = osgDB::readNodeFile(dataFile("partial.osg"));
    ASSERT_TRUE(node.valid());
    osg::Group* group = node->asGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getNumChildren(), 1u);
    QuvTransform* read = dynamic_cast<QuvTransform*>(group->getChild(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPosition(0), osg::Vec3f(1.5f, -2.0f, 3.0f));
    EXPECT_EQ(read->getRotation(0), osg::Quat());
    EXPECT_EQ(read->getScale(0), osg::Vec3f(1, 1, 1));
    EXPECT_EQ(read->getCenterValue(), osg::Vec3f());
    EXPECT_EQ(read->getBillboardMode(), 0);
    EXPECT_TRUE(read->getTraverseChildren());
}

} // namespace
