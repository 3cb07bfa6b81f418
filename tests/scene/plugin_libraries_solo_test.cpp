// Where native code comes from: engine plug-ins and reader plug-ins load from
// the installation (and OpenSceneGraph's own plug-in folder), never from the
// working directory or data folders; and where models come from.

#include "core/QuvEngineState.h"
#include "scene/LoaderUtils.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvNode.h"
#include "scene/QuvaneLoaderCallback.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/scene/LoaderTestSupport.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Version>
#include <osgDB/DynamicLibrary>
#include <osgDB/Options>
#include <osgDB/Registry>

#include <gtest/gtest.h>

#include <memory>

namespace {

using quvtest::InstallationEnvironment;

// Resource folders "a" and "b", named in that order.
auto* const installation = InstallationEnvironment::install([](const InstallationEnvironment& e) {
    return "quv.resource.path = " + e.folder(e.data(), "a") + ";" + e.folder(e.data(), "b") + "\n" +
           "quv.resource.loaderOption = quvtestOption\n";
});

Quv& engine() { return InstallationEnvironment::engine(); }
InstallationEnvironment& env() { return InstallationEnvironment::get(); }

const std::string kPluginFolder = std::string("osgPlugins-") + osgGetVersion();

std::string resourceA() { return env().folder(env().data(), "a"); }
std::string resourceB() { return env().folder(env().data(), "b"); }

// Puts the plug-in into every place a library must never come from.
std::vector<std::string> plantEverywhereButTheInstallation(const std::string& plugin,
                                                          const std::vector<std::string>& names)
{
    std::vector<std::string> copies;
    const std::vector<std::string> folders = {
        env().working(), env().folder(env().working(), kPluginFolder), env().folder(env().installation(), "resources"),
        env().folder(env().installation(), "resources/" + kPluginFolder), resourceA(), resourceB()};
    for (const std::string& folder : folders)
        for (const std::string& name : names)
            copies.push_back(InstallationEnvironment::copyPlugin(plugin, folder, name));
    return copies;
}

TEST(PluginLibraries, TheLibraryPathHoldsTheAllowedFoldersOnly)
{
    const std::string home = env().installation() + "/";
    const osgDB::FilePathList& list = osgDB::Registry::instance()->getLibraryFilePathList();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(home + "bin", list[0]);
    EXPECT_EQ(home + "plug-ins", list[1]);
    EXPECT_EQ(home + "bin/" + kPluginFolder, list[2]);
    EXPECT_LE(list.size(), 4u);
    for (const std::string& folder : list)
    {
        EXPECT_FALSE(folder.empty());
        EXPECT_EQ('/', folder[0]) << folder;
    }
}

TEST(PluginLibraries, AnEnginePluginNeverLoadsFromTheWorkingDirectoryOrDataFolders)
{
    const std::vector<std::string> copies =
        plantEverywhereButTheInstallation("libquvtest.so", {"libquvtest.so", "quvtest.so", "quvtest.dll"});
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        quvtest::NotifyCapture log;
        osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary("quvtest.dll");
        EXPECT_EQ(nullptr, library.get()) << attempt;
        EXPECT_TRUE(log.hasLine("** ERROR: Failed to load plug-in: 'quvtest.dll'")) << log.text();
    }
    for (const std::string& name : {std::string("./libquvtest.so"), resourceA() + "/libquvtest.so", std::string("libquvtest.so")})
    {
        quvtest::NotifyCapture log;
        osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary(name.c_str());
        EXPECT_EQ(nullptr, library.get()) << name;
        EXPECT_TRUE(log.hasLine("** ERROR: Failed to load plug-in: '" + name + "'")) << log.text();
    }
    for (const std::string& copy : copies)
        EXPECT_FALSE(InstallationEnvironment::mappedIntoProcess(copy)) << copy;
}

TEST(PluginLibraries, AReaderNeverLoadsFromTheWorkingDirectoryOrDataFolders)
{
    const std::vector<std::string> copies = plantEverywhereButTheInstallation("osgdb_quvtest.so", {"osgdb_quvtest.so"});
    quvtest::TempDir models;
    const std::string model = models.write("m.quvtest", "planted\n");
    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, engine().AddChild(0, -1, "m.quvtest", 0));
    EXPECT_EQ(-1, engine().AddChild(0, -1, model.c_str(), 0));
    EXPECT_TRUE(log.hasLine("** ERROR: Failed to load model: 'm.quvtest'")) << log.text();
    const std::string bytes = "planted\n";
    EXPECT_EQ(-1, engine().AddChildFromBuffer(0, -1, "m.quvtest", bytes.data(), bytes.size(), 0));
    EXPECT_TRUE(log.hasLine("** ERROR: Cannot load 'm.quvtest' from buffer because extension is not supported"));
    for (const std::string& copy : copies)
        EXPECT_FALSE(InstallationEnvironment::mappedIntoProcess(copy)) << copy;
}

TEST(PluginLibraries, ClassLibrariesAModelNamesNeverLoadFromTheWorkingDirectory)
{
    // Reading an unknown class makes the reader look for its node kit and
    // serializers by relative library names.
    const std::vector<std::string> copies = {
        InstallationEnvironment::copyPlugin("libquvtest.so", env().working(), "libquvtestkit.so"),
        InstallationEnvironment::copyPlugin("libquvtest.so", env().folder(env().working(), kPluginFolder),
                                            "osgdb_serializers_quvtestkit.so"),
        InstallationEnvironment::copyPlugin("libquvtest.so", env().folder(env().working(), kPluginFolder),
                                            "osgdb_quvtestkit.so")};
    quvtest::TempDir models;
    const std::string written = models.file("kit.osgt");
    quvtest::writeModel(*quvtest::zUpBox(), written);
    std::string text = quvtest::readBytes(written);
    const std::string::size_type geode = text.find("osg::Geode");
    ASSERT_NE(std::string::npos, geode);
    text.replace(geode, 10, "quvtestkit::Geode");
    const std::string model = models.write("kit_class.osgt", text);

    engine().AddChild(0, -1, model.c_str(), 1);
    for (const std::string& copy : copies)
        EXPECT_FALSE(InstallationEnvironment::mappedIntoProcess(copy)) << copy;
    // A library that is not there is still not found.
    EXPECT_EQ("", engine().Resource_GetPath("libquvtestkit_missing.so"));
}

TEST(PluginLibraries, AnEnginePluginLoadsFromTheInstallationWithItsPathLogged)
{
    const std::string bin = env().folder(env().installation(), "bin");
    const std::string copy = InstallationEnvironment::copyPlugin("libquvtest.so", bin);
    quvtest::NotifyCapture log;
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary("quvtest.dll");
    ASSERT_NE(nullptr, library.get());
    EXPECT_TRUE(log.hasLine("** INFO: Loaded plug-in library: '" + copy + "'")) << log.text();
    auto answer = reinterpret_cast<int (*)()>(library->getProcAddress("quvtest_library_answer"));
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(42, answer());

    // "x.dll" is also looked for as "x.so", here in the plug-in folder.
    InstallationEnvironment::copyPlugin("libquvtest.so", env().folder(env().installation(), "plug-ins"), "other.so");
    osg::ref_ptr<osgDB::DynamicLibrary> other = loadPluginLibrary("other.dll");
    EXPECT_NE(nullptr, other.get());
}

TEST(PluginLibraries, AReaderLoadsFromTheInstallationsPluginFolder)
{
    const std::string folder = env().folder(env().installation(), "bin/" + kPluginFolder);
    const std::string copy = InstallationEnvironment::copyPlugin("osgdb_quvtest.so", folder);
    std::ofstream(env().working() + "/m.quvtest") << "installed\n";
    quvtest::NotifyCapture log;
    const int id = engine().AddChild(0, -1, "m.quvtest", 1);
    ASSERT_NE(-1, id);
    EXPECT_EQ("installed", QuvEngineState::get().context().nodes.get(id)->getModel()->getName());
    EXPECT_TRUE(log.hasLine("** INFO: Loaded plug-in library: '" + copy + "'")) << log.text();
    EXPECT_TRUE(InstallationEnvironment::mappedIntoProcess(copy));
}

TEST(LoaderStartUp, TheRegistryIsPreparedOnce)
{
    osgDB::Registry* registry = osgDB::Registry::instance();
    osgDB::Options* options = LoaderUtils::getRegistryOptions();
    EXPECT_EQ(registry->getOptions(), options);
    EXPECT_EQ("quvtestOption", options->getOptionString());
    EXPECT_EQ(osgDB::Options::CACHE_ALL, options->getObjectCacheHint());
    EXPECT_EQ(osgDB::Options::DO_NOT_BUILD_KDTREES, options->getBuildKdTreesHint());
    EXPECT_EQ(osgDB::Options::DO_NOT_BUILD_KDTREES, registry->getBuildKdTreesHint());
    EXPECT_NE(nullptr, dynamic_cast<QuvaneLoaderCallback*>(registry->getReadFileCallback()));
    EXPECT_EQ(registry->createLibraryNameForExtension("wrl"), registry->createLibraryNameForFile("x.wrl"));
    EXPECT_NE(std::string::npos, registry->createLibraryNameForExtension("wrl").find("osgdb_wrl"));

    // A clone is a copy: changing it leaves the registry's options alone.
    osg::ref_ptr<osgDB::Options> clone = LoaderUtils::cloneRegistryOptions();
    EXPECT_NE(options, clone.get());
    clone->setOptionString("other");
    EXPECT_EQ("quvtestOption", options->getOptionString());
}

TEST(ModelSearch, ResourcePathsAreSplitAtSemicolonsAndSearchedInOrder)
{
    quvtest::writeModel(*quvtest::zUpBox(), resourceB() + "/only_b.osgt");
    EXPECT_NE(-1, engine().AddChild(0, -1, "only_b.osgt", 1));
    std::list<std::string> paths;
    engine().Resource_GetPathList(paths);
    const std::vector<std::string> list(paths.begin(), paths.end());
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ("", list[0]);
    EXPECT_EQ(env().installation() + "/resources", list[1]);
    EXPECT_EQ(resourceA(), list[2]);
    EXPECT_EQ(resourceB(), list[3]);
}

TEST(ModelSearch, TheWorkingDirectoryWinsOverResources)
{
    osg::ref_ptr<osg::Group> big = new osg::Group;
    big->addChild(quvtest::boxGeode("big", osg::Vec3(), osg::Vec3(5, 5, 5)));
    quvtest::writeModel(*big, env().folder(env().installation(), "resources") + "/both.osgt");
    quvtest::writeModel(*quvtest::zUpBox(), env().working() + "/both.osgt");
    const int id = engine().AddChild(0, -1, "both.osgt", 1);
    ASSERT_NE(-1, id);
    EXPECT_NEAR(1.0f, quvtest::boxSizes(engine(), id)[0], 1e-5);
}

} // namespace
