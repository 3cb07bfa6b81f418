// Adding models from memory buffers: readers that read streams, readers that
// need a temporary file (which never stays behind), and the error lines.

#include "core/QuvEngineState.h"
#include "scene/LoaderUtils.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvNode.h"
#include "tests/scene/LoaderTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"

#include <osg/MatrixTransform>
#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvNode& nodeOf(int id) { return *QuvEngineState::get().context().nodes.get(id); }

// A fresh folder as $TMPDIR for the test's lifetime, and one for fixture files.
class BufferLoading : public ::testing::Test
{
protected:
    void TearDown() override
    {
        engine().Option_Set("quv.model.allowSaveBufferToFile", nullptr, false);
    }

    // The names left in the temporary folder.
    std::vector<std::string> leftBehind() const
    {
        std::vector<std::string> names;
        for (const std::string& name : osgDB::getDirectoryContents(_tmp.path()))
            if (name != "." && name != "..")
                names.push_back(name);
        return names;
    }

    int addBuffer(const char* name, const std::string& bytes, int flags)
    {
        return engine().AddChildFromBuffer(0, -1, name, bytes.data(), static_cast<unsigned>(bytes.size()), flags);
    }

    quvtest::TempDir _tmp;
    // Made before $TMPDIR changes, so it lies outside the watched folder.
    quvtest::TempDir _files;

private:
    quvtest::ScopedVariable _tmpdir{"TMPDIR", _tmp.path().c_str()};
};

TEST_F(BufferLoading, StreamsAndTemporaryFilesBothLoadAndLeaveNothing)
{
    const std::string osgt = _files.file("box.osgt");
    quvtest::writeModel(*quvtest::zUpBox(), osgt);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"box.osgt", quvtest::readBytes(osgt)},
                          {"tri.stl", quvtest::readBytes(quvtest::dataFile("tri.stl"))}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const int id = addBuffer(c.name, c.bytes, 0);
        ASSERT_NE(-1, id);
        EXPECT_EQ(c.name, std::string(nodeOf(id).GetFilename()));
        // Rotated by the name's extension like a file.
        EXPECT_EQ("__QUVANE_NODE__", nodeOf(id).getModel()->getName());
        EXPECT_TRUE(leftBehind().empty());
    }
}

TEST_F(BufferLoading, ACorruptBufferThroughATemporaryFileLeavesNothingEither)
{
    // The DXF reader throws on a blank line: that read fails too.
    const struct
    {
        const char* name;
        const char* bytes;
    } cases[] = {{"bad.stl", "solid nothing here"}, {"blank.dxf", " "}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        quvtest::NotifyCapture log;
        EXPECT_EQ(-1, addBuffer(c.name, c.bytes, 0));
        EXPECT_TRUE(leftBehind().empty());
        EXPECT_TRUE(log.hasLine(std::string("** ERROR: Failed to load model buffer: '") + c.name + "'")) << log.text();
    }
}

TEST_F(BufferLoading, WithoutTemporaryFilesAStreamlessReaderGivesTheTwoLineError)
{
    engine().Option_Set("quv.model.allowSaveBufferToFile", "0", false);
    // Loading the reader logs its library; that line belongs to the first read, not to this error.
    ASSERT_TRUE(LoaderUtils::loadReaderForExtension("stl"));
    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, addBuffer("tri.stl", quvtest::readBytes(quvtest::dataFile("tri.stl")), 0));
    const std::vector<std::string> lines = log.lines();
    const std::vector<std::string> expected = {
        "** ERROR: Failed to load model buffer: 'tri.stl'",
        "          Buffer is corrupt or file type does not support loading from buffer"};
    EXPECT_EQ(expected, lines);
    EXPECT_TRUE(leftBehind().empty());
}

// Bytes their reader would crash or hang on never reach it, whether it reads
// the stream or a temporary file: the buffer's failure line, then the reason.
TEST_F(BufferLoading, BytesTheReaderWouldMishandleAreRefusedWithTheReason)
{
    const struct
    {
        const char* name;
        const char* bytes;
        const char* reason;
    } cases[] = {
        {"open.osgt", "#Ascii Scene \n#Version 161 \nosg::Group {\n  Name \"box\n}\n", ".osgt quoted string never closes"},
        {"bare.ply", "ply\nformat ascii 1.0\nend_header\n", "PLY header names no element"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoaderUtils::loadReaderForExtension(osgDB::getLowerCaseFileExtension(c.name)));
        quvtest::NotifyCapture log;
        EXPECT_EQ(-1, addBuffer(c.name, c.bytes, 0));
        const std::vector<std::string> expected = {std::string("** ERROR: Failed to load model buffer: '") + c.name + "'",
                                                   std::string("          ") + c.reason};
        EXPECT_EQ(expected, log.lines());
        EXPECT_TRUE(leftBehind().empty());
    }
}

TEST_F(BufferLoading, ABareExtensionIsAName)
{
    const std::string osgt = _files.file("box.osgt");
    quvtest::writeModel(*quvtest::zUpBox(), osgt);
    EXPECT_NE(-1, addBuffer("OSGT", quvtest::readBytes(osgt), 0));
}

TEST_F(BufferLoading, BadNamesAndNullBuffersGiveTheirLines)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        const char* line;
    };
    const Case cases[] = {
        {"x.wrl", "#VRML V2.0 utf8\n", "** ERROR: Cannot load 'x.wrl' from buffer because extension is not supported"},
        {"x.fbx", "x", "** ERROR: Cannot load 'x.fbx' from buffer because extension is not supported"},
        {"x.osgt", nullptr, "** ERROR: Cannot load 'x.osgt' from empty buffer"},
        {"", "x", "** ERROR: '' must contain an extension for loading from buffer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        quvtest::NotifyCapture log;
        const unsigned length = c.bytes ? static_cast<unsigned>(std::string(c.bytes).size()) : 0u;
        EXPECT_EQ(-1, engine().AddChildFromBuffer(0, -1, c.name, c.bytes, length, 0));
        EXPECT_EQ(std::vector<std::string>{c.line}, log.lines());
    }
}

TEST_F(BufferLoading, ReaderResultsCarryTheMessages)
{
    using LoaderUtils::readModelFromBuffer;
    EXPECT_EQ("Cannot load from empty buffer", readModelFromBuffer("x.osgt", nullptr, 0, 0, nullptr).message());
    EXPECT_EQ("Extension must be specified to load from buffer", readModelFromBuffer("", "x", 1, 0, nullptr).message());
    EXPECT_EQ("Extension does not support loading from buffer",
              readModelFromBuffer("x.wrl", "x", 1, 0, nullptr).message());
    EXPECT_EQ("Cannot load from empty buffer",
              LoaderUtils::readImageFromBuffer("x.png", nullptr, 0, nullptr).message());
}

TEST_F(BufferLoading, AColladaBufferIsNeverScaled)
{
    const std::string bytes = quvtest::readBytes(quvtest::dataFile("cm_tri.dae"));
    const int id = addBuffer("cm_tri.dae", bytes, 1 | 0x80);
    ASSERT_NE(-1, id);
    EXPECT_EQ(nullptr, dynamic_cast<osg::MatrixTransform*>(nodeOf(id).getModel()));
    const auto sizes = quvtest::boxSizes(engine(), id);
    EXPECT_NEAR(200.0f, sizes[0], 1e-3);
}

TEST_F(BufferLoading, TemporaryNamesCarryTheExtensionAndAreNotShared)
{
    const std::string first = LoaderUtils::makeTempFileName("some/dir/model.Stl");
    const std::string second = LoaderUtils::makeTempFileName("model.Stl");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(".Stl", first.substr(first.size() - 4));
    EXPECT_EQ(_tmp.path(), osgDB::getFilePath(first));
    EXPECT_EQ(2u, leftBehind().size());
    using std::filesystem::perms;
    EXPECT_EQ(perms::owner_read | perms::owner_write, std::filesystem::status(first).permissions() & perms::all);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

} // namespace
