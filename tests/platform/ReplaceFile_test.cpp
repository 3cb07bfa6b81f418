// Files replaced by a rename (TempFile.h) and the list of loaded modules (Module.h).

#include "platform/Module.h"
#include "platform/TempFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFile, WritesANewFileOrReplacesTheOldOneLeavingNothingElse)
{
    quvtest::TempDir folder;
    const std::string path = folder.file("out.xml");
    ASSERT_TRUE(quv::platform::replaceFile(path, "first"));
    EXPECT_EQ("first", quvtest::readFile(path));
    ASSERT_TRUE(quv::platform::replaceFile(path, std::string("sec\0ond", 7)));
    EXPECT_EQ(std::string("sec\0ond", 7), quvtest::readFile(path));
    EXPECT_EQ(std::vector<std::string>{"out.xml"}, namesIn(folder.path()));
}

TEST(ReplaceFile, ALinkAtThePathIsReplacedNotFollowed)
{
    quvtest::TempDir folder;
    quvtest::TempDir elsewhere;
    const std::string target = elsewhere.write("target.txt", "keep");
    const std::string path = folder.file("out.xml");
    ASSERT_EQ(0, ::symlink(target.c_str(), path.c_str()));
    ASSERT_TRUE(quv::platform::replaceFile(path, "new"));
    EXPECT_EQ("keep", quvtest::readFile(target));
    struct stat info;
    ASSERT_EQ(0, ::lstat(path.c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ("new", quvtest::readFile(path));
}

TEST(ReplaceFile, AFolderThatIsMissingOrADirectoryAtThePathFails)
{
    quvtest::TempDir folder;
    EXPECT_FALSE(quv::platform::replaceFile(folder.file("missing/out.xml"), "x"));
    ASSERT_EQ(0, ::mkdir(folder.file("dir").c_str(), 0700));
    EXPECT_FALSE(quv::platform::replaceFile(folder.file("dir"), "x"));
    EXPECT_EQ(std::vector<std::string>{"dir"}, namesIn(folder.path()));
}

TEST(LoadedModules, RealPathsOfTheSharedObjectsWithoutTheProgram)
{
    const std::vector<std::string> paths = quv::platform::loadedModulePaths();
    const std::string program = quv::platform::executablePath();
    EXPECT_EQ(paths.end(), std::find(paths.begin(), paths.end(), program));
    const std::string quvcore = quv::platform::modulePathOf(reinterpret_cast<const void*>(&quv::platform::loadedModulePaths));
    char real[4096];
    ASSERT_NE(nullptr, ::realpath(quvcore.c_str(), real));
    EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), std::string(real)));
    for (const std::string& path : paths)
    {
        EXPECT_EQ('/', path[0]) << path;
        EXPECT_EQ(0, ::access(path.c_str(), F_OK)) << path;
    }
}

} // namespace
