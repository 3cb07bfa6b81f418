// Adding models from files through the facade: the coordinate frame, the
// Collada unit, failed reads, the model cache, Collada names, light sources
// and the yield bracket around the read.

#include "core/QuvEngineState.h"
#include "core/QuvYieldManager.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/LoaderUtils.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvChild.h"
#include "tests/scene/LoaderTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/MatrixTransform>
#include <osg/ValueObject>
#include <osgDB/FileNameUtils>
#include <osgDB/Options>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>
#include <osgDB/Registry>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <list>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }
QuvNode& nodeOf(int id) { return *context().nodes.get(id); }

int nodeCount()
{
    int count = 0;
    context().nodes.forEach([&count](int, QuvNode*) { ++count; });
    return count;
}

using quvtest::boxSizes;

// The box sizes of a file as the reader gives it.
osg::Vec3 readSizes(const std::string& file)
{
    osg::ref_ptr<osg::Node> raw = osgDB::readRefNodeFile(file);
    osg::ComputeBoundsVisitor bounds;
    raw->accept(bounds);
    const osg::BoundingBox& box = bounds.getBoundingBox();
    return osg::Vec3(box.xMax() - box.xMin(), box.yMax() - box.yMin(), box.zMax() - box.zMin());
}

TEST(ModelLoading, ModelsStandUpByTheirExtensionAndModeOneLeavesThem)
{
    quvtest::TempDir folder;
    const std::string osgt = folder.file("box.osgt");
    const std::string osgb = folder.file("box.osgb");
    quvtest::writeModel(*quvtest::zUpBox(), osgt);
    quvtest::writeModel(*quvtest::zUpBox(), osgb);
    for (const std::string& file : {osgt, osgb, quvtest::dataFile("tri.obj")})
    {
        SCOPED_TRACE(file);
        const osg::Vec3 read = readSizes(file);
        ASSERT_NE(read.y(), read.z());
        const int upright = engine().AddChild(0, -1, file.c_str(), 0);
        ASSERT_NE(-1, upright);
        const auto stood = boxSizes(engine(), upright);
        EXPECT_NEAR(read.x(), stood[0], 1e-5);
        EXPECT_NEAR(read.z(), stood[1], 1e-5);
        EXPECT_NEAR(read.y(), stood[2], 1e-5);
        EXPECT_EQ(1, quvtest::countNamed(nodeOf(upright).getModel(), "__QUVANE_NODE__"));

        const int asRead = engine().AddChild(0, -1, file.c_str(), 1);
        ASSERT_NE(-1, asRead);
        const auto kept = boxSizes(engine(), asRead);
        EXPECT_NEAR(read.y(), kept[1], 1e-5);
        EXPECT_NEAR(read.z(), kept[2], 1e-5);
        EXPECT_EQ(0, quvtest::countNamed(nodeOf(asRead).getModel(), "__QUVANE_NODE__"));
    }
}

TEST(ModelLoading, ColladaGetsItsUnitScale)
{
    const std::string file = quvtest::dataFile("cm_tri.dae");

    const int asRead = engine().AddChild(0, -1, file.c_str(), 1);
    ASSERT_NE(-1, asRead);
    auto* wrapper = dynamic_cast<osg::MatrixTransform*>(nodeOf(asRead).getModel());
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ("", wrapper->getName());
    const osg::Matrixd matrix = wrapper->getMatrix();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(0.01, matrix(i, i), 1e-7);
    EXPECT_NEAR(1.0, matrix(3, 3), 1e-7);
    EXPECT_TRUE(matrix.getTrans() == osg::Vec3d());
    const auto metres = boxSizes(engine(), asRead);
    EXPECT_NEAR(2.0f, metres[0], 1e-4);
    EXPECT_NEAR(3.0f, metres[1], 1e-4);

    const int upright = engine().AddChild(0, -1, file.c_str(), 2);
    ASSERT_NE(-1, upright);
    osg::Node* model = nodeOf(upright).getModel();
    EXPECT_EQ("__QUVANE_NODE__", model->getName());
    EXPECT_EQ(1, quvtest::countNamed(model, "__QUVANE_NODE__"));
    const auto stood = boxSizes(engine(), upright);
    EXPECT_NEAR(2.0f, stood[0], 1e-4);
    EXPECT_NEAR(4.0f, stood[1], 1e-4);
}

TEST(ModelLoading, FilesNoReaderTakesFailWithTheirLine)
{
    engine().Option_Set("quv.model.cache", "8", false);
    const std::string files[] = {quvtest::dataFile("x.fbx"), quvtest::dataFile("x.wrl"), "missing.osgt"};
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const int before = nodeCount();
        quvtest::NotifyCapture log;
        EXPECT_EQ(-1, engine().AddChild(0, -1, file.c_str(), 0));
        EXPECT_TRUE(log.hasLine("** ERROR: Failed to load model: '" + file + "'")) << log.text();
        EXPECT_EQ(before, nodeCount());
        EXPECT_EQ(0u, context().modelCache.count(file));
    }
    engine().Option_Set("quv.model.cache", nullptr, false);
}

// A file its format's reader would crash or hang on never reaches the
// reader: the usual failure line, then the reason on a line of its own. The
// reason belongs to that read only.
TEST(ModelLoading, FilesTheReaderWouldMishandleAreRefusedWithTheReason)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"open.osgt", "#Ascii Scene \n#Version 161 \nosg::Group {\n  Name \"box\n}\n", ".osgt quoted string never closes"},
        {"bare.ply", "ply\nformat ascii 1.0\nend_header\n", "PLY header names no element"},
        {"far.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "OBJ faces name vertex 9 of 3"},
        // No check: the reader throws std::out_of_range on a blank line.
        {"blank.dxf", " ",
         "The dxf reader gave up with an exception: basic_string::substr: __pos (which is 18446744073709551615) > "
         "this->size() (which is 1)"},
    };
    quvtest::TempDir folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = folder.write(c.name, c.bytes);
        ASSERT_TRUE(LoaderUtils::loadReaderForExtension(osgDB::getLowerCaseFileExtension(file)));
        const int before = nodeCount();
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_EQ(-1, engine().AddChild(0, -1, file.c_str(), 0));
        const std::vector<std::string> expected = {"** ERROR: Failed to load model: '" + file + "'",
                                                   std::string("          ") + c.reason};
        EXPECT_EQ(expected, log.lines());
        EXPECT_EQ(before, nodeCount());

        log.clear();
        const std::string missing = folder.file(std::string("missing-") + c.name);
        EXPECT_EQ(-1, engine().AddChild(0, -1, missing.c_str(), 0));
        EXPECT_EQ(std::vector<std::string>{"** ERROR: Failed to load model: '" + missing + "'"}, log.lines());
    }
}

TEST(ModelLoading, CacheModeEightCopiesWithoutReadingAndSixteenShares)
{
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    quvtest::writeModel(*quvtest::zUpBox(), "a.osgt");

    const int first = engine().AddChild(0, -1, "a.osgt", 8);
    ASSERT_NE(-1, first);
    ASSERT_EQ(0, std::remove("a.osgt"));
    quvtest::NotifyCapture log;
    const int copy = engine().AddChild(0, -1, "a.osgt", 8);
    ASSERT_NE(-1, copy);
    EXPECT_NE(first, copy);
    EXPECT_TRUE(log.hasLine("** INFO: Returning cached version of 'a.osgt'")) << log.text();
    EXPECT_EQ(std::string::npos, log.text().find("Loading File")) << log.text();
    EXPECT_NE(nodeOf(first).getModel(), nodeOf(copy).getModel());

    const int clone = engine().AddChild(0, -1, "a.osgt", 16);
    ASSERT_NE(-1, clone);
    EXPECT_EQ(nodeOf(first).getModel(), nodeOf(clone).getModel());

    // Both bits: a copy.
    const int both = engine().AddChild(0, -1, "a.osgt", 0x18);
    ASSERT_NE(-1, both);
    EXPECT_NE(nodeOf(first).getModel(), nodeOf(both).getModel());
}

TEST(ModelLoading, CacheNamesAreComparedAsSpelled)
{
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    quvtest::writeModel(*quvtest::zUpBox(), "a.osgt");
    const int plain = engine().AddChild(0, -1, "a.osgt", 8);
    quvtest::NotifyCapture log;
    const int dotted = engine().AddChild(0, -1, "./a.osgt", 8);
    ASSERT_NE(-1, plain);
    ASSERT_NE(-1, dotted);
    EXPECT_FALSE(log.hasLine("** INFO: Returning cached version of './a.osgt'"));
    EXPECT_EQ(1u, context().modelCache.count("a.osgt"));
    EXPECT_EQ(1u, context().modelCache.count("./a.osgt"));
    EXPECT_NE(nodeOf(plain).getModel(), nodeOf(dotted).getModel());

    // Mode 4 neither reads nor writes the cache.
    const int uncached = engine().AddChild(0, -1, "b.osgt", 4);
    EXPECT_EQ(-1, uncached);
    EXPECT_EQ(0u, context().modelCache.count("b.osgt"));
}

TEST(ModelLoading, ARemovedCachedNodeIsReadAgain)
{
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    quvtest::writeModel(*quvtest::zUpBox(), "c.osgt");
    const int first = engine().AddChild(0, -1, "c.osgt", 8);
    ASSERT_NE(-1, first);
    engine().Node_Remove(first, false);
    EXPECT_EQ(0u, context().modelCache.count("c.osgt"));
    quvtest::NotifyCapture log;
    EXPECT_NE(-1, engine().AddChild(0, -1, "c.osgt", 8));
    EXPECT_FALSE(log.hasLine("** INFO: Returning cached version of 'c.osgt'"));
}

TEST(ModelLoading, ColladaNodeIdsRenameUnlessKept)
{
    quvtest::TempDir folder;
    osg::ref_ptr<osg::Group> model = quvtest::zUpBox();
    model->getChild(0)->setName("original");
    model->getChild(0)->setUserValue("dae_node_id", std::string("renamed"));
    const std::string file = folder.file("named.osgt");
    quvtest::writeModel(*model, file);

    struct Case
    {
        int flags;
        const char* name;
    };
    for (const Case& c : {Case{1, "renamed"}, Case{0x2001, "original"}})
    {
        SCOPED_TRACE(c.flags);
        const int id = engine().AddChild(0, -1, file.c_str(), c.flags);
        ASSERT_NE(-1, id);
        osg::Node* found = findNamedNode(nodeOf(id).getModel(), c.name);
        ASSERT_NE(nullptr, found);
        std::string value;
        EXPECT_FALSE(found->getUserValue("dae_node_id", value));
    }

    engine().Option_Set("quv.model.apply_collada_node_name", "1", false);
    const int forced = engine().AddChild(0, -1, file.c_str(), 1);
    EXPECT_NE(nullptr, findNamedNode(nodeOf(forced).getModel(), "original"));
    engine().Option_Set("quv.model.apply_collada_node_name", nullptr, false);
}

TEST(ModelLoading, FlagFourteenBitLeavesNoLight)
{
    quvtest::TempDir folder;
    const std::string file = folder.file("lamp.osgt");
    quvtest::writeModel(*quvtest::lampModel(), file);
    quvtest::LoadHandlerScope handlers;

    const int dark = engine().AddChild(0, -1, file.c_str(), 0x4001);
    ASSERT_NE(-1, dark);
    EXPECT_EQ(nullptr, findNamedNode(nodeOf(dark).getModel(), "lamp"));
    EXPECT_EQ(nullptr, findNamedNode(nodeOf(dark).getModel(), "bulb"));
    EXPECT_TRUE(handlers.handler->calls().empty());

    const int lit = engine().AddChild(0, -1, file.c_str(), 1);
    ASSERT_NE(-1, lit);
    EXPECT_EQ((std::vector<std::string>{"light lamp"}), handlers.handler->calls());
    const int light = engine().Node_GetChild(lit, "lamp", 0);
    EXPECT_EQ(15, engine().Node_GetType(light));
}

bool captured(const std::string& name)
{
    std::list<std::string> names;
    engine().Resource_GetCaptured(names);
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ModelLoading, ReadsAreCapturedByTheirFoundPathWhileCaptureIsOn)
{
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    quvtest::writeModel(*quvtest::zUpBox(), "seen.osgt");
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGB, GL_UNSIGNED_BYTE);
    image->setDataVariance(osg::Object::UNSPECIFIED);
    ASSERT_TRUE(osgDB::writeImageFile(*image, "seen.rgb"));
    quvtest::writeModel(*quvtest::zUpBox(), "unseen.osgt");

    engine().Resource_SetCapture(true);
    EXPECT_NE(-1, engine().AddChild(0, -1, "seen.osgt", 0));
    osg::ref_ptr<osg::Image> read = LoaderUtils::readImageFile("seen.rgb", nullptr).getImage();
    EXPECT_EQ(-1, engine().AddChild(0, -1, "nothing.osgt", 0));
    engine().Resource_SetCapture(false);
    EXPECT_NE(-1, engine().AddChild(0, -1, "unseen.osgt", 0));

    ASSERT_TRUE(read.valid());
    EXPECT_EQ(osg::Object::STATIC, read->getDataVariance());
    const std::string here = folder.path() + "/";
    EXPECT_TRUE(captured(here + "seen.osgt"));
    EXPECT_TRUE(captured(here + "seen.rgb"));
    EXPECT_FALSE(captured("nothing.osgt"));
    EXPECT_FALSE(captured(here + "unseen.osgt"));
}

// Records the bracket's state at every begin, end and read.
class RecordingYield : public QuvYieldImplementation
{
public:
    void beginYield() override
    {
        ++depth;
        trace.push_back("begin");
    }
    void endYield() override
    {
        --depth;
        trace.push_back("end");
    }
    int depth = 0;
    std::vector<std::string> trace;
};

class ReadTracer : public osgDB::ReadFileCallback
{
public:
    explicit ReadTracer(RecordingYield& yield) : _yield(yield) {}
    osgDB::ReaderWriter::ReadResult readNode(const std::string& file, const osgDB::Options* options) override
    {
        _yield.trace.push_back(_yield.depth > 0 ? "read inside" : "read outside");
        return osgDB::Registry::instance()->getReadFileCallback()->readNode(file, options);
    }

private:
    RecordingYield& _yield;
};

TEST(ModelLoading, TheYieldBracketIsOpenOnlyWhileTheFileIsRead)
{
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    quvtest::writeModel(*quvtest::lampModel(), "y.osgt");
    osg::ref_ptr<RecordingYield> yield = new RecordingYield;
    QuvYieldManager::get().setYieldImplementation(yield.get());
    osgDB::Options* options = LoaderUtils::getRegistryOptions();
    options->setReadFileCallback(new ReadTracer(*yield));
    quvtest::LoadHandlerScope handlers;
    struct HandlerTracer : LoaderUtils::LoadHandler
    {
        explicit HandlerTracer(RecordingYield& y) : yield(y) {}
        void lightSourceLoaded(osg::LightSource*) override { yield.trace.push_back("handler"); }
        void applySceneSettings(osg::Node*, const LoaderUtils::SceneSettings&) override {}
        void effectComposerLoaded() override {}
        RecordingYield& yield;
    };
    LoaderUtils::setLoadHandler(new HandlerTracer(*yield));

    const int first = engine().AddChild(0, -1, "y.osgt", 8);
    const int cached = engine().AddChild(0, -1, "y.osgt", 8);
    const int failed = engine().AddChild(0, -1, "none.osgt", 0);

    options->setReadFileCallback(nullptr);
    QuvYieldManager::get().setYieldImplementation(nullptr);
    EXPECT_NE(-1, first);
    EXPECT_NE(-1, cached);
    EXPECT_EQ(-1, failed);
    EXPECT_EQ((std::vector<std::string>{"begin", "read inside", "end", "handler", "begin", "read inside", "end"}),
              yield->trace);
}

} // namespace
