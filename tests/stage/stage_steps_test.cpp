// Reading stage documents into steps, without an interpreter: each case is a
// document and the steps it gives, described as lines of script text.

#include "bridge/StageSteps.h"
#include "platform/xml/Markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using QuvPython::DescribeStageStep;
using QuvPython::ReadStageSteps;
using QuvPython::UnescapeStageText;

std::vector<std::string> stepsOf(const std::string& xml)
{
    quv::Markup document;
    EXPECT_TRUE(document.loadText(xml.data(), xml.size())) << xml;
    std::vector<std::string> lines;
    for (const QuvPython::StageStep& step : ReadStageSteps(document))
        lines.push_back(DescribeStageStep(step));
    return lines;
}

struct StageCase
{
    const char* name;
    std::string xml;
    std::vector<std::string> steps;
};

std::string world(const std::string& children) { return "<STAGE version=\"3\"><WORLD>" + children + "</WORLD></STAGE>"; }

TEST(StageSteps, WorldSettings)
{
    const StageCase cases[] = {
        {"stereo off", world("<STEREO>0</STEREO>"), {"quv.stereo(0)"}},
        {"stereo horizontal", world("<STEREO>1</STEREO>"), {"quv.stereo(quv.STEREO_HORZ)"}},
        {"stereo vertical", world("<STEREO>2</STEREO>"), {"quv.stereo(quv.STEREO_VERT)"}},
        {"stereo anaglyphic", world("<STEREO>3</STEREO>"), {"quv.stereo(quv.ANAGLYPHIC)"}},
        {"stereo unknown", world("<STEREO>4</STEREO>"), {}},
        {"linear fog and its colour",
         world("<FOG_MODE sel=\"1\"><FOG_RANGE>1 50</FOG_RANGE></FOG_MODE><FOG_COLOR>1 0 0</FOG_COLOR>"),
         {"quv.fog(1.000000,50.000000)", "quv.fogcolor(1.000000,0.000000,0.000000)"}},
        {"density fog",
         world("<FOG_MODE sel=\"2\"><FOG_DENSITY>0.25</FOG_DENSITY></FOG_MODE><FOG_COLOR>0 0 1</FOG_COLOR>"),
         {"quv.fog(0.250000)", "quv.fogcolor(0.000000,0.000000,1.000000)"}},
        {"another fog mode ends the world",
         world("<CLIP>1 2</CLIP><FOG_MODE sel=\"3\"><FOG_RANGE>1 50</FOG_RANGE></FOG_MODE><FOG_COLOR>1 0 0</FOG_COLOR>"),
         {"quv.clip(1.000000,2.000000)"}},
        {"fog mode without sel", world("<FOG_MODE><FOG_RANGE>1 50</FOG_RANGE></FOG_MODE><FOG_COLOR>1 0 0</FOG_COLOR>"), {}},
        {"fog colour without a mode", world("<FOG_COLOR>1 0 0</FOG_COLOR>"), {}},
        {"mouse",
         world("<NAVIGATION>2</NAVIGATION><SENSITIVITY>1.5 2</SENSITIVITY><CURSOR>1</CURSOR>"),
         {"quv.mouse(2)", "quv.mouse.setScale(1.500000,2.000000)", "quv.mouse.setVisible(1)"}},
        {"short or bad numbers give no line, extra ones are ignored",
         world("<CLEARCOLOR>1 2</CLEARCOLOR><COLLISION>x</COLLISION><EYEHEIGHT>+1.25e1 9</EYEHEIGHT><IPD>1,2</IPD>"),
         {"quv.eyeheight(12.500000)", "quv.ipd(1.000000)"}},
        {"numbers rounded to six decimals", world("<FOV>1.23456789 -0.0000004</FOV>"), {"quv.fov(1.234568,-0.000000)"}},
    };
    for (const StageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.steps, stepsOf(c.xml));
    }
}

std::string slider(const char* version)
{
    std::string stage = version ? std::string("<STAGE version=\"") + version + "\">" : std::string("<STAGE>");
    return stage + "<GUISTAGE><ELEMENT><TYPE>slider</TYPE><SCALE>300 10</SCALE><TICK_SIZE>0.05 4</TICK_SIZE></ELEMENT>"
                   "<ELEMENT><TYPE>Button</TYPE><SCALE>40 80</SCALE></ELEMENT></GUISTAGE></STAGE>";
}

TEST(StageSteps, SizesOfStagesBeforeVersionThreeAreConverted)
{
    const std::vector<std::string> converted = {"_slider_ = quv.addSlider()",
        "_slider_.setPosition(0.000000,0.000000)", "_slider_.setScale(1.000000,1.000000)",
        "_slider_.ticksize(1.000000,1.000000)", "_button_ = quv.addButton()",
        "_button_.setPosition(0.000000,0.000000)", "_button_.setScale(1.000000,2.000000)"};
    const std::vector<std::string> kept = {"_slider_ = quv.addSlider()", "_slider_.setPosition(0.000000,0.000000)",
        "_slider_.setScale(300.000000,10.000000)", "_slider_.ticksize(0.050000,4.000000)",
        "_button_ = quv.addButton()", "_button_.setPosition(0.000000,0.000000)",
        "_button_.setScale(40.000000,80.000000)"};
    const struct
    {
        const char* version;
        const std::vector<std::string>& steps;
    } cases[] = {{"2.50000", converted}, {"2.9", converted}, {nullptr, converted}, {"newest", converted},
                 {"3", kept}, {"3.00001", kept}, {"10", kept}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version ? c.version : "no version");
        EXPECT_EQ(c.steps, stepsOf(slider(c.version)));
    }
}

TEST(StageSteps, ThreeDimensionalEntries)
{
    const StageCase cases[] = {
        {"file with a name",
         "<STAGE><ELEMENT><TYPE>FILE</TYPE><FILENAME>models/box.osgb</FILENAME><NAME>box</NAME></ELEMENT></STAGE>",
         {"_child_ = quv.addChild('models/box.osgb')", "box = _child_"}},
        {"missing type counts as file; the search restarts after FILENAME",
         "<STAGE><ELEMENT><NAME>n</NAME><FILENAME>a.ive</FILENAME><POSITION>1 2 3</POSITION></ELEMENT></STAGE>",
         {"_child_ = quv.addChild('a.ive')", "n = _child_", "_child_.setPosition(1.000000,2.000000,3.000000)"}},
        {"a child before one already read is lost",
         "<STAGE><ELEMENT><TYPE>TEXQUAD</TYPE><SCALE>1 1 1</SCALE><POSITION>1 2 3</POSITION></ELEMENT></STAGE>",
         {"_child_ = quv.addTexQuad()", "_child_.setPosition(1.000000,2.000000,3.000000)"}},
        {"file without FILENAME and an empty name make nothing",
         "<STAGE><ELEMENT><TYPE>file</TYPE><NAME></NAME><BILLBOARD>1</BILLBOARD></ELEMENT></STAGE>",
         {"_child_.billboard(1)"}},
        {"texture quad",
         "<STAGE><ELEMENT><TYPE>TEXQUAD</TYPE><TEXTURE>w.png</TEXTURE></ELEMENT></STAGE>",
         {"_child_ = quv.addTexQuad()", "_child_.texture(quv.add('w.png',quv.TEX_2D,1))"}},
        {"text lines only for texts",
         "<STAGE><ELEMENT><TYPE>AVATAR</TYPE><FILENAME>v.cfg</FILENAME><TEXT_VALUE>x</TEXT_VALUE></ELEMENT>"
         "<ELEMENT><TYPE>TEXT</TYPE><TEXT_VALUE>a\\tb</TEXT_VALUE><ALIGNMENT>2</ALIGNMENT></ELEMENT></STAGE>",
         {"_child_ = quv.add('v.cfg')", "_child_ = quv.addText('text')", "_child_.message('a\\x09b')",
          "_child_.alignment(2)"}},
        {"entries, widgets and world in that order only",
         "<STAGE><WORLD><IPD>1</IPD></WORLD><ELEMENT><TYPE>TEXQUAD</TYPE></ELEMENT></STAGE>", {"_child_ = quv.addTexQuad()"}},
        {"no STAGE", "<SCENE><ELEMENT><TYPE>TEXQUAD</TYPE></ELEMENT></SCENE>", {}},
    };
    for (const StageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.steps, stepsOf(c.xml));
    }
}

TEST(StageSteps, ScreenWidgets)
{
    const StageCase cases[] = {
        {"text on the screen",
         "<STAGE version=\"3\"><GUISTAGE><ELEMENT><TYPE>TEXT</TYPE><NAME>t</NAME><POSITION>0.5</POSITION>"
         "<FONT>f.ttf</FONT></ELEMENT></GUISTAGE></STAGE>",
         {"_text_ = quv.addText('text',parent=quv.SCREEN)", "_text_.setPosition(0.500000,0.000000,0)",
          "_text_.setScale(1.000000,1.000000,1)", "t = _text_", "_text_.font('f.ttf')"}},
        {"radio group defaults to 1",
         "<STAGE version=\"3\"><GUISTAGE><ELEMENT><TYPE>RADIO</TYPE><STATE>1</STATE></ELEMENT></GUISTAGE></STAGE>",
         {"_button_ = quv.addRadioButton(1)", "_button_.setPosition(0.000000,0.000000)",
          "_button_.setScale(1.000000,1.000000)", "_button_.set(1)"}},
        {"slider direction 0 is horizontal",
         "<STAGE version=\"3\"><GUISTAGE><ELEMENT><TYPE>SLIDER</TYPE><MARGIN>2</MARGIN><DIRECTION>0</DIRECTION>"
         "</ELEMENT></GUISTAGE></STAGE>",
         {"_slider_ = quv.addSlider()", "_slider_.setPosition(0.000000,0.000000)",
          "_slider_.setScale(1.000000,1.000000)", "_slider_.margin(2.000000)"}},
        {"unknown widget", "<STAGE><GUISTAGE><ELEMENT><TYPE>DIAL</TYPE><NAME>d</NAME></ELEMENT></GUISTAGE></STAGE>", {}},
    };
    for (const StageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.steps, stepsOf(c.xml));
    }
}

TEST(StageSteps, MessagesGetTheEscapesOfAByteStringLiteral)
{
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {R"(say \"hi\" and \'so\')", R"(say "hi" and 'so')"},
        {R"(a\\b\nc\td\re\a\b\f\v)", std::string("a\\b\nc\td\re\a\b\f\v")},
        {R"(\101\x42\0z)", std::string("AB\0z", 4)},
        {R"(\200\xff\x8)", R"(\200\xff\x8)"},
        {R"(C:\path\quv\)", R"(C:\path\quv\)"},
        {"real\nnewline \"quoted\"", "real\nnewline \"quoted\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.message, UnescapeStageText(c.text));
    }
}

} // namespace
