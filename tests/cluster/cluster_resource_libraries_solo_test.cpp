// A client's resource cache is its working folder, so native code must never
// come from there: a library that reached the cache (the listing leaves them
// out, but a cache outlives the rules of the master that filled it) is not
// loaded as an engine plug-in nor as a model reader.

#include "cluster/QuvClusterResourceCache.h"
#include "scene/PluginLibraries.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <osgDB/DynamicLibrary>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using quvtest::InstallationEnvironment;

auto* const installation = InstallationEnvironment::install();

TEST(ClusterResourceLibraries, NothingLoadsFromTheCacheFolder)
{
    const InstallationEnvironment& env = InstallationEnvironment::get();
    const std::string key = "0123456789abcdef0123456789abcdef01234567";
    QuvClusterResourceCache cache(env.folder(env.data(), "cache") + "/Kelmiran/ClusterResource5", true, 100);
    const std::string list = "{\"folder\": \"" + key + "\", \"files\": []}";
    cache.takeList(list.c_str(), list.size());
    ASSERT_FALSE(cache.folder().empty());
    char here[4096] = {};
    ASSERT_NE(nullptr, ::getcwd(here, sizeof here));
    ASSERT_EQ(std::filesystem::canonical(cache.folder()).string(), here);

    std::vector<std::string> copies;
    for (const char* name : {"libquvtest.so", "quvtest.so", "quvtest.dll"})
        copies.push_back(InstallationEnvironment::copyPlugin("libquvtest.so", cache.folder(), name));
    copies.push_back(InstallationEnvironment::copyPlugin("osgdb_quvtest.so", cache.folder()));
    {
        quvtest::NotifyCapture log;
        osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary("quvtest.dll");
        EXPECT_EQ(nullptr, library.get());
        EXPECT_TRUE(log.hasLine("** ERROR: Failed to load plug-in: 'quvtest.dll'")) << log.text();
    }
    std::ofstream(cache.folder() + "/m.quvtest") << "planted\n";
    {
        quvtest::NotifyCapture log;
        EXPECT_EQ(-1, InstallationEnvironment::engine().AddChild(0, -1, "m.quvtest", 0));
    }
    for (const std::string& copy : copies)
        EXPECT_FALSE(InstallationEnvironment::mappedIntoProcess(copy)) << copy;
}

} // namespace
