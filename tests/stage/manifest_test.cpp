// The publish manifest of capture runs (flag 0x2) through the bridge's test
// host, without a display: the files the shipped quv module names, what the
// options add, the results that write nothing, and a link planted at the
// manifest's name in $TEMP.

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;
using quvtest::exitedWith;

const std::string kHost = QUV_BRIDGE_HOST;
const char* const kManifest = "__quvresources__.xml";

// A capture run of a script that sets quv._GetDependencies to `function`
// (a lambda of the captured files and the modules), then exits 0.
ChildResult captureRun(ScriptRun& run, const std::string& temp)
{
    run.program(kHost).options({"--flags", "0x2"}).withoutDisplay();
    if (temp.empty())
        run.unsetEnv("TEMP");
    else
        run.env("TEMP", temp);
    return run.run();
}

std::string scriptWith(const std::string& function)
{
    return "import sys\nimport quv\nquv._GetDependencies = " + function + "\nsys.exit(0)\n";
}

// The File element of a path, with its type.
std::string fileElement(const char* type, const std::string& path)
{
    return std::string("<File type=\"") + type + "\">" + path + "</File>";
}

TEST(PublishManifest, TheShippedModuleNamesTheModelTheTextureTheScriptTheOpenedFileAndTheModules)
{
    quvtest::TempDir temp;
    ScriptRun run("world.py", "import sys\n"
                              "import _quvcore\n"
                              "model = _quvcore._ipcSend(0, 0, -1, 'tri.obj', 1.0, 0.0, 0.0, 0.0)\n"
                              "texture = _quvcore._ipcSend(20, 1, 0, 'dot.ppm', 0.0, 0.0, 0.0, 0.0)\n"
                              "with open('notes.txt') as notes:\n"
                              "    notes.read()\n"
                              "print('loaded', model >= 0, texture >= 0)\n"
                              "sys.exit(0)\n");
    run.file("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    run.file("dot.ppm", std::string("P6\n1 1\n255\n") + '\xff' + '\x80' + '\x00');
    run.file("notes.txt", "notes");
    const ChildResult result = captureRun(run, temp.path());
    ASSERT_TRUE(exitedWith(0, result));
    ASSERT_NE(std::string::npos, result.out.find("loaded True True\n")) << result.out << result.err;
    const std::string manifest = quvtest::readFile(temp.file(kManifest));
    for (const std::string& element : {fileElement("0", run.path("tri.obj")), fileElement("0", run.path("dot.ppm")),
                                       fileElement("0", run.path("world.py")), fileElement("1", run.path("notes.txt"))})
        EXPECT_NE(std::string::npos, manifest.find(element)) << element << "\n" << manifest;
    // The modules come last, after the opened files.
    char* engine = ::realpath(ScriptRun::buildFile("bin/libquvcore.so").c_str(), nullptr);
    ASSERT_NE(nullptr, engine);
    const std::string engineElement = fileElement("2", engine);
    std::free(engine);
    EXPECT_LT(manifest.find(fileElement("1", run.path("notes.txt"))), manifest.find(engineElement)) << manifest;
    EXPECT_NE(std::string::npos, manifest.find(engineElement)) << manifest;
}

TEST(PublishManifest, SetOptionsAppearInOrderEscapedAndPersistentAlways)
{
    quvtest::TempDir temp;
    ScriptRun run("opts.py", scriptWith("lambda c, m: ([], [], [])"));
    run.file("icon.png", "png");
    run.config("quv.window.icon = icon.png\n"
               "quv.publish.load_message = Loading <world> & more\n"
               "quv.publish.load_title = Title\n"
               "quv.publish.persistent = 1\n"
               "quv.publish.persist_folder = saves\n"
               "quv.publish.product = Product \"X\"\n"
               "quv.publish.company = Company\n"
               "quv.publish.process_name = world.exe\n");
    ASSERT_TRUE(exitedWith(0, captureRun(run, temp.path())));
    const std::string expected = "<?xml version=\"1.0\"?>\n"
                                 "<QuvaneResource script=\"" + run.path("opts.py") + "\">\n"
                                 "\t<Options>\n"
                                 "\t\t<ICON>" + run.path("icon.png") + "</ICON>\n"
                                 "\t\t<LOAD_MESSAGE>Loading &lt;world&gt; &amp; more</LOAD_MESSAGE>\n"
                                 "\t\t<LOAD_TITLE>Title</LOAD_TITLE>\n"
                                 "\t\t<PERSISTENT>1</PERSISTENT>\n"
                                 "\t\t<PERSIST_FOLDER>saves</PERSIST_FOLDER>\n"
                                 "\t\t<PRODUCT_NAME>Product \"X\"</PRODUCT_NAME>\n"
                                 "\t\t<COMPANY_NAME>Company</COMPANY_NAME>\n"
                                 "\t\t<EXE_NAME>world.exe</EXE_NAME>\n"
                                 "\t</Options>\n"
                                 "\t<Files />\n"
                                 "</QuvaneResource>\n";
    EXPECT_EQ(expected, quvtest::readFile(temp.file(kManifest)));
}

TEST(PublishManifest, ResultsOfAnotherShapeWriteNothing)
{
    const char* const functions[] = {
        "lambda c, m: [[], [], []]",       // a list, not a tuple
        "lambda c, m: ([], [])",           // two lists
        "lambda c, m: ([], (), [])",       // a tuple among them
        "lambda c, m: 1 / 0",              // an error
        "42",                              // not callable
    };
    for (const char* function : functions)
    {
        SCOPED_TRACE(function);
        quvtest::TempDir temp;
        ScriptRun run("shape.py", scriptWith(function));
        const ChildResult result = captureRun(run, temp.path());
        EXPECT_TRUE(exitedWith(0, result));
        EXPECT_EQ("", result.err);
        EXPECT_NE(0, ::access(temp.file(kManifest).c_str(), F_OK));
    }
}

TEST(PublishManifest, ALinkPlantedAtTheNameIsReplacedAndItsTargetKept)
{
    quvtest::TempDir temp;
    quvtest::TempDir elsewhere;
    const std::string victim = elsewhere.write("victim.txt", "keep");
    ASSERT_EQ(0, ::symlink(victim.c_str(), temp.file(kManifest).c_str()));
    ScriptRun run("link.py", scriptWith("lambda c, m: (['a.osgb'], [], [])"));
    ASSERT_TRUE(exitedWith(0, captureRun(run, temp.path())));
    EXPECT_EQ("keep", quvtest::readFile(victim));
    struct stat info;
    ASSERT_EQ(0, ::lstat(temp.file(kManifest).c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(std::string::npos, quvtest::readFile(temp.file(kManifest)).find("<File type=\"0\">a.osgb</File>"));
}

TEST(PublishManifest, WithoutTempTheWorkingFolderGetsIt)
{
    ScriptRun run("here.py", scriptWith("lambda c, m: ([], [], [c[-1]])"));
    ASSERT_TRUE(exitedWith(0, captureRun(run, "")));
    EXPECT_NE(std::string::npos, quvtest::readFile(run.path(kManifest))
                                     .find("<File type=\"1\">" + run.path("here.py") + "</File>"));
}

} // namespace
