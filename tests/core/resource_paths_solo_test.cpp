// Data paths and resource capture through the facade.

#include "core/Quv.h"
#include "tests/support/TempDir.h"

#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/Registry>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <list>
#include <string>

namespace {

Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}

std::list<std::string> pathList()
{
    std::list<std::string> paths;
    engine().Resource_GetPathList(paths);
    return paths;
}

std::list<std::string> captured()
{
    std::list<std::string> names;
    engine().Resource_GetCaptured(names);
    return names;
}

bool mappedIntoProcess(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

TEST(ResourcePaths, ListsSplitAtEitherSeparatorAndRemoveEveryCopy)
{
    engine().Resource_SetPathList("a;b");
    EXPECT_EQ((std::list<std::string>{"a", "b"}), pathList());
    engine().Resource_SetPathList("a:b;c");
    EXPECT_EQ((std::list<std::string>{"a", "b", "c"}), pathList());
    engine().Resource_AddPath("a");
    engine().Resource_RemovePath("a");
    EXPECT_EQ((std::list<std::string>{"b", "c"}), pathList());
    engine().Resource_SetPathList(std::list<std::string>{});
    EXPECT_TRUE(pathList().empty());
}

TEST(ResourcePaths, FindsDataFilesOnThePathList)
{
    quvtest::TempDir dir;
    dir.write("model.osgt", "");
    engine().Resource_SetPathList(dir.path().c_str());
    EXPECT_EQ(dir.file("model.osgt"), engine().Resource_GetPath("model.osgt"));
    EXPECT_EQ("", engine().Resource_GetPath("missing.osgt"));
    engine().Resource_SetPathList("");
}

TEST(ResourcePaths, OptionStringAndExecutionPath)
{
    engine().Resource_SetOptionString("noTriStripPolygons");
    EXPECT_EQ("noTriStripPolygons", engine().Resource_GetOptionString());
    EXPECT_EQ("", engine().App_GetExecutionPath());
    engine().App_SetExecutionPath("/opt/world");
    EXPECT_EQ("/opt/world", engine().App_GetExecutionPath());
}

TEST(ResourceCapture, RecordsNothingWhileOff)
{
    engine().Resource_SetCapture(false);
    // The engine's head light has read the lighting template file, which is always listed.
    const std::list<std::string> before = captured();
    for (const std::string& name : before)
        EXPECT_EQ(".quvfx", name.substr(name.size() - std::min<size_t>(name.size(), 6))) << name;
    engine().Resource_AddCaptureFile("model.osgt");
    engine().Resource_AddCaptureFileLoader("model.osgt");
    EXPECT_EQ(before, captured());
}

TEST(ResourceCapture, RecordsSerializerPluginsWithoutLoadingThem)
{
    // The installed serializer plug-ins sit beside the native-format reader.
    std::string reader =
        osgDB::findLibraryFile(osgDB::Registry::instance()->createLibraryNameForExtension("osgt"));
    ASSERT_FALSE(reader.empty());
    std::list<std::string> serializers;
    for (const std::string& file : osgDB::getDirectoryContents(osgDB::getFilePath(reader)))
        if (file.find("osgdb_serializers_") != std::string::npos)
            serializers.push_back(file);
    ASSERT_FALSE(serializers.empty());

    engine().Resource_SetCapture(true);
    engine().Resource_AddCaptureFileLoader("m.osgt");
    std::list<std::string> names = captured();
    for (const std::string& file : serializers)
    {
        bool recorded = false;
        for (const std::string& name : names)
            recorded = recorded || name.find(file) != std::string::npos;
        EXPECT_TRUE(recorded) << file;
        EXPECT_FALSE(mappedIntoProcess(file)) << file;
    }
    engine().Resource_SetCapture(false);
}

TEST(ResourceCapture, RecordsAFilesPathOrItsNameWithoutLoadingLibraries)
{
    quvtest::TempDir dir;
    dir.write("scene.txt", "x");
    engine().Resource_SetPathList(dir.path().c_str());
    engine().Resource_SetCapture(true);
    engine().Resource_AddCaptureFile("scene.txt");
    engine().Resource_AddCaptureFile("nowhere.bin");
    std::list<std::string> names = captured();
    auto has = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(has(dir.file("scene.txt")));
    EXPECT_TRUE(has("nowhere.bin"));
    engine().Resource_SetCapture(false);
    engine().Resource_SetPathList("");
}

} // namespace
