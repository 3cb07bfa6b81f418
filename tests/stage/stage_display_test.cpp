// Stage files run through the bridge's test host on the private X server:
// tests/stage/demo.py starts the graphics with recording functions on quv, so
// the calls the steps of demo.quv make are printed and compared here. Its
// capture run writes the publish manifest, with the stage file among the
// captured files.

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;
using quvtest::exitedWith;

const std::string kHost = QUV_BRIDGE_HOST;

// The lines of the text that begin with the prefix, without it.
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

TEST(StageFile, DemoStageRunsEveryEntryAsCallsWithTheFilesTextsAsData)
{
    ScriptRun run("demo.py", ScriptRun::testFile("stage/demo.py"));
    run.program(kHost).config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("demo.quv", ScriptRun::testFile("stage/demo.quv"));
    const ChildResult result = run.run();
    ASSERT_TRUE(exitedWith(0, result));

    const std::vector<std::string> expected = {
        // FILE, its name bound, then the transform lines.
        "quv.addChild('models/box.osgb')",
        "obj1.setPosition(1.0, 2.0, 3.0)",
        "obj1.setAxisAngle(0.0, 1.0, 0.0, 90.0)",
        "obj1.setScale(2.0, 2.0, 2.0)",
        "obj1.center(0.5, 0.0, 0.0)",
        "obj1.billboard(1)",
        // TEXT (type in lower case): the escapes of the message decoded, a real
        // newline kept, a quote and a trailing backslash of the font unchanged.
        "quv.addText('text')",
        "obj2.setPosition(0.0, 0.0, -5.0)",
        R"(obj2.message('say "hi" \\ back\nslashAA\\q\nsecond line'))",
        "obj2.color(1.0, 0.0, 0.0)",
        R"(obj2.font('fonts/"odd\\'))",
        "obj2.alignment(4)",
        // TEXQUAD: a scale of two numbers gives no line; the texture is a nested call.
        "quv.addTexQuad()",
        "quv.add('images/wall.png', 'TEX_2D', 1)",
        "obj3.texture(obj4)",
        "quv.add('people/vince.cfg')",
        // A failing addChild is printed; the next lines address the avatar.
        "quv.addChild('missing.osgb')",
        "obj5.setPosition(7.0, 8.0, 9.0)",
        // Another type makes nothing either.
        "obj5.billboard(2)",
        // Screen widgets; version 2.5 converts slider, tick and button sizes.
        "quv.addText('text', parent='SCREEN')",
        "obj6.setPosition(0.25, 0.75, 0)",
        "obj6.setScale(2.0, 3.0, 1)",
        "obj6.message('Score')",
        "obj6.color(0.0, 1.0, 0.0)",
        "obj6.font('arial.ttf')",
        "obj6.alignment(1)",
        "quv.addSlider()",
        "obj7.setPosition(0.5, 0.1)",
        "obj7.setScale(1.0, 1.0)",
        "obj7.margin(0.1)",
        "obj7.vertical()",
        "obj7.ticksize(1.0, 1.0)",
        "obj7.barpicture('bar.png')",
        "obj7.tickpicture('tick.png')",
        "quv.addButton()",
        "obj8.setPosition(0.9, 0.9)",
        "obj8.setScale(1.0, 2.0)",
        "obj8.set(1)",
        "obj8.uppicture('up.png')",
        "obj8.downpicture('down.png')",
        // Without POSITION and SCALE: 0 0 and 1 1.
        "quv.addCheckbox()",
        "obj9.setPosition(0.0, 0.0)",
        "obj9.setScale(0.025, 0.025)",
        "obj9.set(0)",
        // GROUP after STATE: the search restarts and still finds STATE.
        "quv.addRadioButton(3)",
        "obj10.setPosition(0.1, 0.2)",
        "obj10.setScale(0.5, 0.5)",
        "obj10.set(1)",
        "quv.clearcolor(0.1, 0.2, 0.3)",
        "quv.collision(1)",
        "quv.eyeheight(1.8)",
        "quv.clip(0.1, 500.0)",
        "quv.stereo('STEREO_VERT')",
        "quv.screenDistance(0.6)",
        "quv.ipd(0.065)",
        "quv.fov(60.0, 1.33)",
        "quv.mouse(0)",
        "quv.mouse.setScale(2.0, 3.0)",
        "quv.mouse.setVisible(0)",
        "quv.fog(10.0, 100.0)",
        "quv.fogcolor(0.5, 0.5, 0.5)",
    };
    EXPECT_EQ(expected, linesAfter(result.out, "rec: ")) << result.out;

    const std::vector<std::string> names = {"box obj1", "hello obj2", "quad obj3", "avatar obj5", "label obj6",
        "volume obj7", "ok obj8", "check obj9", "choice obj10", "a -"};
    EXPECT_EQ(names, linesAfter(result.out, "name: ")) << result.out;

    EXPECT_TRUE(quvtest::inOrder(result.err, {"OSError: no such model\n",
        "** WARNING: Invalid stage name 'os.system('touch pwned');a'\n",
        "** WARNING: Invalid stage name 'class'\n"}))
        << result.err;
    EXPECT_FALSE(exists(run.path("pwned")));
}

TEST(PublishManifest, ACaptureRunListsTheStageFileAndWritesTheSortedFiles)
{
    quvtest::TempDir temp;
    ScriptRun run("demo.py", ScriptRun::testFile("stage/demo.py"));
    run.program(kHost).options({"--flags", "0x2"}).env("TEMP", temp.path());
    run.config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("demo.quv", ScriptRun::testFile("stage/demo.quv"));
    const ChildResult result = run.run();
    ASSERT_TRUE(exitedWith(0, result));

    const std::vector<std::string> captured = linesAfter(result.out, "captured ");
    ASSERT_EQ(1u, captured.size()) << result.out;
    EXPECT_NE(std::string::npos, captured[0].find("demo.quv'")) << captured[0];
    EXPECT_NE(std::string::npos, captured[0].find("'" + run.path("demo.py") + "']")) << captured[0];
    EXPECT_EQ(std::vector<std::string>{"True"}, linesAfter(result.out, "modules are files ")) << result.out;

    const std::string expected = "<?xml version=\"1.0\"?>\n"
                                 "<QuvaneResource script=\"" + run.path("demo.py") + "\">\n"
                                 "\t<Options>\n"
                                 "\t\t<PERSISTENT>0</PERSISTENT>\n"
                                 "\t</Options>\n"
                                 "\t<Files>\n"
                                 "\t\t<File type=\"0\">first.osgb</File>\n"
                                 "\t\t<File type=\"0\">bytes.png</File>\n"
                                 "\t\t<File type=\"1\">third.py</File>\n"
                                 "\t\t<File type=\"1\">caf\xc3\xa9.txt</File>\n"
                                 "\t\t<File type=\"2\">second.so</File>\n"
                                 "\t</Files>\n"
                                 "</QuvaneResource>\n";
    EXPECT_EQ(expected, quvtest::readFile(temp.file("__quvresources__.xml")));
}

} // namespace
