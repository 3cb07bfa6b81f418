// Fonts found by file and face name, text set with bidirectional reordering,
// and text nodes with their settings, through the process-wide engine.

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "scene/QuvText.h"
#include "scene/TextLockBase.h"
#include "scene/TextUtils.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/NotifyCapture.h"

#include <osgDB/Registry>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quvtest::engine;

const std::string kLiberation = "/usr/share/fonts/truetype/liberation/";

std::string fileOf(const osgText::Font* font) { return font ? font->getFileName() : std::string("(null)"); }

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The drawable's text as UTF-8.
std::string shown(osgText::TextBase* text) { return text->getText().createUTF8EncodedString(); }

QuvText& textOf(int id) { return *dynamic_cast<QuvText*>(quvtest::context().nodes.get(id)); }

// --- Fonts ---

TEST(Fonts, AListFallsThroughToArialAndIsCachedUnderTheWholeRequest)
{
    engine();
    osg::ref_ptr<osgText::Font> font = TextUtils::findFont("nofont;arial.ttf", 0);
    ASSERT_TRUE(font);
    EXPECT_TRUE(endsWith(fileOf(font.get()), "LiberationSans-Regular.ttf")) << fileOf(font.get());
    osg::ref_ptr<osg::Object> cached =
        osgDB::Registry::instance()->getRefFromObjectCache("FontCache:0:nofont;arial.ttf");
    EXPECT_EQ(font.get(), cached.get());
}

TEST(Fonts, FaceNamesAndStyleHintsFindTheInstalledFiles)
{
    engine();
    const struct
    {
        const char* name;
        int hint;
        const char* file;
    } cases[] = {
        {"Times New Roman", 0, "LiberationSerif-Regular.ttf"},
        {"courier new", 0, "LiberationMono-Regular.ttf"},
        {"arial.ttf", 2, "LiberationSans-Bold.ttf"},
        {"arial.ttf", 4, "LiberationSans-Italic.ttf"},
        {"arial.ttf", 6, "LiberationSans-BoldItalic.ttf"},
    };
    for (const auto& c : cases)
    {
        osg::ref_ptr<osgText::Font> font = TextUtils::findFont(c.name, c.hint);
        EXPECT_TRUE(endsWith(fileOf(font.get()), c.file)) << c.name << " " << c.hint << ": " << fileOf(font.get());
    }
}

TEST(Fonts, NearestFilteringGivesOneSharedFontPerFile)
{
    engine();
    osg::ref_ptr<osgText::Font> first = TextUtils::findFont("arial.ttf", 1);
    osg::ref_ptr<osgText::Font> second = TextUtils::findFont("Arial", 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(osg::Texture::NEAREST, first->getMinFilterHint());
    EXPECT_EQ(osg::Texture::NEAREST, first->getMagFilterHint());
    osg::ref_ptr<osgText::Font> plain = TextUtils::findFont("arial.ttf", 0);
    EXPECT_NE(first.get(), plain.get());
}

TEST(Fonts, AnUnknownNameIsNotReplacedByAFallbackFace)
{
    engine();
    quvtest::NotifyCapture log;
    EXPECT_FALSE(TextUtils::findFont("nofont", 0));
    EXPECT_TRUE(log.hasLine("** ERROR: Failed to find font 'nofont'")) << log.text();
}

TEST(Fonts, AnAbsolutePathIsFoundAsAFile)
{
    engine();
    const std::string path = kLiberation + "LiberationSerif-Bold.ttf";
    osg::ref_ptr<osgText::Font> font = TextUtils::findFont(path, 0);
    EXPECT_EQ(path, fileOf(font.get()));
}

// --- Setting text ---

class SettingText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine();
        QuvGlobalState::get().bidirectionalText = true;
        _text = TextUtils::createText();
    }

    osg::ref_ptr<osgText::Text> _text;
};

TEST_F(SettingText, HebrewIsStoredInVisualOrderWhileTheNodeKeepsTheScriptsString)
{
    // "shalom 123": the paragraph runs right to left, the number stays left to right.
    const std::string logical = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123";
    const std::string visual = "123 \xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9";
    TextUtils::setText(_text.get(), logical, 2);
    EXPECT_EQ(visual, shown(_text.get()));

    const int id = engine().AddText(0, -1, logical.c_str(), 0);
    ASSERT_GE(id, 0);
    EXPECT_EQ(logical, engine().Node_GetText(id));
    EXPECT_EQ(visual, shown(textOf(id).getDrawable()));
    engine().Node_Remove(id, false);
}

TEST_F(SettingText, ShapedArabicDoesNotOverrunTheBuffer)
{
    // Each two-byte letter becomes a three-byte presentation form.
    std::string arabic;
    for (int i = 0; i < 300; ++i)
        arabic += "\xD8\xA8";
    TextUtils::setText(_text.get(), arabic, 2);
    ASSERT_EQ(300u, _text->getText().size());
    EXPECT_NE(0x0628u, _text->getText()[150]) << "the letters were not shaped";
}

TEST_F(SettingText, AsciiIsStoredUnchangedAndEncodingOneKeepsBytes)
{
    TextUtils::setText(_text.get(), "plain text 42", 2);
    EXPECT_EQ("plain text 42", shown(_text.get()));

    TextUtils::setText(_text.get(), "\xE9t\xE9", 1);
    const osgText::String& chars = _text->getText();
    ASSERT_EQ(3u, chars.size());
    EXPECT_EQ(0xE9u, chars[0]);
    EXPECT_EQ(unsigned('t'), chars[1]);
    EXPECT_EQ(0xE9u, chars[2]);
}

TEST_F(SettingText, ALockHoldsTheLayoutBackUntilTheLastUnlock)
{
    auto* lockable = dynamic_cast<TextLockUpdate*>(_text.get());
    ASSERT_NE(nullptr, lockable);
    TextUtils::lockText(_text.get());
    TextUtils::lockText(_text.get());
    _text->setText("ab");
    _text->setCharacterSize(3.0f);
    EXPECT_TRUE(lockable->updatePending);
    EXPECT_EQ(0u, _text->getLineCount());
    TextUtils::unlockText(_text.get());
    EXPECT_TRUE(lockable->updatePending);
    TextUtils::unlockText(_text.get());
    EXPECT_FALSE(lockable->updatePending);
    EXPECT_EQ(1u, _text->getLineCount());
}

// --- Text nodes ---

// Counts the re-layouts of a text node.
class CountingText : public QuvText
{
public:
    void textSettingsChanged() override
    {
        ++layouts;
        QuvText::textSettingsChanged();
    }
    int layouts = 0;
};

class TextNodes : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (int id : _added)
            engine().Node_Remove(id, false);
    }

    int add(const char* text, int parent = -1, int flags = 0)
    {
        const int id = engine().AddText(0, parent, text, flags);
        _added.push_back(id);
        return id;
    }

    std::vector<int> _added;
};

TEST_F(TextNodes, DefaultsFollowTheOptionsAndTheParent)
{
    const int id = add("hi");
    ASSERT_GE(id, 0);
    EXPECT_EQ(1, engine().Node_GetType(id));
    EXPECT_EQ(9, engine().Node_GetAlignment(id, nullptr));
    EXPECT_EQ(1, engine().Node_GetFontSize(id));
    EXPECT_STREQ("arial.ttf", engine().Node_GetFont(id));
    EXPECT_EQ(0, textOf(id).getTextSettings().resolutionMode);
    EXPECT_EQ(osgText::TextBase::LEFT_BASE_LINE, textOf(id).getDrawable()->getAlignment());

    const int screen = add("hi", -3);
    ASSERT_GE(screen, 0);
    EXPECT_EQ(100, engine().Node_GetFontSize(screen));
    EXPECT_FLOAT_EQ(100.0f, textOf(screen).getDrawable()->getCharacterHeight());
}

TEST_F(TextNodes, ResolutionIsFixedOrFollowsTheSize)
{
    const int id = add("hi");
    osgText::TextBase* drawable = textOf(id).getDrawable();
    engine().Node_SetResolution(id, 1.0f);
    EXPECT_EQ(252u, drawable->getFontWidth());
    EXPECT_EQ(252u, drawable->getFontHeight());
    EXPECT_FLOAT_EQ(1.0f, engine().Node_GetResolution(id));
    EXPECT_EQ(1, textOf(id).getTextSettings().resolutionMode);

    const int other = add("hi");
    engine().Node_SetFontSize(other, 20);
    engine().Node_SetResolution(other, -1.0f);
    EXPECT_EQ(20u, textOf(other).getDrawable()->getFontWidth());
    EXPECT_EQ(20u, textOf(other).getDrawable()->getFontHeight());
}

TEST_F(TextNodes, SettingTheSizeMakesTheResolutionAutomatic)
{
    const int id = add("hi");
    engine().Node_SetFontSize(id, 30);
    EXPECT_EQ(2, textOf(id).getTextSettings().resolutionMode);
    EXPECT_EQ(30u, textOf(id).getDrawable()->getFontWidth());
    EXPECT_FLOAT_EQ(30.0f, textOf(id).getDrawable()->getCharacterHeight());
}

TEST_F(TextNodes, BackdropTypesMapBothWays)
{
    const int id = add("hi");
    auto* drawable = dynamic_cast<osgText::Text*>(textOf(id).getDrawable());
    for (int type = 0; type <= 12; ++type)
    {
        engine().Node_SetBackdrop(id, type);
        EXPECT_EQ(type <= 9 ? type : 0, engine().Node_GetBackdrop(id)) << type;
    }
    engine().Node_SetBackdrop(id, 9);
    EXPECT_EQ(osgText::Text::OUTLINE, drawable->getBackdropType());
    engine().Node_SetBackdrop(id, -1);
    EXPECT_EQ(osgText::Text::NONE, drawable->getBackdropType());
    engine().Node_SetBackdropOffset(id, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, drawable->getBackdropVerticalOffset());
    EXPECT_FLOAT_EQ(0.25f, engine().Node_GetBackdropOffset(id));
}

TEST_F(TextNodes, ThreeDTextHasNoBackdropColour)
{
    const int id = add("hi", -1, 1);
    ASSERT_NE(nullptr, dynamic_cast<osgText::Text3D*>(textOf(id).getDrawable()));
    engine().Node_SetColor(id, 1.0f, 0.0f, 0.0f, nullptr, 8, 0);
    float out[4] = {9, 9, 9, 9}; // the facade's getter writes four values
    engine().Node_GetColor(id, out, nullptr, 8, 0);
    EXPECT_EQ((std::vector<float>{0, 0, 0}), std::vector<float>(out, out + 3));
    engine().Node_GetColor(id, out, nullptr, 0, 0);
    EXPECT_EQ((std::vector<float>{1, 1, 1}), std::vector<float>(out, out + 3));
    engine().Node_SetBackdrop(id, 9);
    EXPECT_EQ(0, engine().Node_GetBackdrop(id));

    engine().Node_SetAlpha(id, 0.5f, nullptr, 0);
    EXPECT_FLOAT_EQ(0.5f, engine().Node_GetAlpha(id, nullptr, 0));
    const osg::StateSet* state = textOf(id).getDrawable()->getStateSet();
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(osg::StateSet::TRANSPARENT_BIN, state->getRenderingHint());
}

TEST_F(TextNodes, TheSameTextAgainIsNotLaidOutAgain)
{
    osg::ref_ptr<CountingText> node = new CountingText;
    node->initText("one", 0);
    const int before = node->layouts;
    node->SetText("two");
    EXPECT_EQ(before + 1, node->layouts);
    node->SetText("two");
    EXPECT_EQ(before + 1, node->layouts);
    EXPECT_STREQ("two", node->GetText());
}

TEST_F(TextNodes, AnUnknownFontKeepsTheCurrentOne)
{
    const int id = add("hi");
    engine().Node_SetFont(id, "Times New Roman");
    EXPECT_STREQ("Times New Roman", engine().Node_GetFont(id));
    const osgText::Font* font = textOf(id).getDrawable()->getFont();
    quvtest::NotifyCapture log;
    engine().Node_SetFont(id, "nofont");
    EXPECT_STREQ("Times New Roman", engine().Node_GetFont(id));
    EXPECT_EQ(font, textOf(id).getDrawable()->getFont());
    EXPECT_TRUE(log.hasLine("** ERROR: Failed to find font 'nofont'"));
}

TEST_F(TextNodes, ThicknessBelongsToTextNodesOnly)
{
    const int id = add("hi", -1, 1);
    engine().Text_SetThickness(id, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, engine().Text_GetThickness(id));
    const int group = engine().AddGroup(0, -1);
    _added.push_back(group);
    engine().Text_SetThickness(group, 0.5f);
    EXPECT_FLOAT_EQ(0.0f, engine().Text_GetThickness(group));
    EXPECT_FLOAT_EQ(0.0f, engine().Text_GetThickness(-5));
}

TEST_F(TextNodes, PixelAlignedLineSpacingRoundsToWholeUnits)
{
    const int id = add("a\nb");
    QuvText& node = textOf(id);
    node.setPixelAligned(true);
    engine().Node_SetFontSize(id, 10);
    engine().Node_SetLineSpacing(id, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, engine().Node_GetLineSpacing(id));
    EXPECT_FLOAT_EQ(0.3f, node.getDrawable()->getLineSpacing());
}

TEST_F(TextNodes, ACopyHasItsOwnRecordsAndACloneSharesThem)
{
    const int id = add("original");
    engine().Node_SetFontSize(id, 12);
    const int copy = engine().Node_Copy(0, -1, id);
    const int clone = engine().Node_Clone(0, -1, id);
    _added.push_back(copy);
    _added.push_back(clone);
    ASSERT_GE(copy, 0);
    ASSERT_GE(clone, 0);
    EXPECT_STREQ("original", engine().Node_GetText(copy));
    EXPECT_EQ(12, engine().Node_GetFontSize(copy));
    EXPECT_NE(textOf(id).getDrawable(), textOf(copy).getDrawable());
    EXPECT_EQ(textOf(id).getDrawable(), textOf(clone).getDrawable());

    engine().Node_SetText(clone, "changed");
    engine().Node_SetFontSize(clone, 14);
    EXPECT_STREQ("changed", engine().Node_GetText(id));
    EXPECT_EQ(14, engine().Node_GetFontSize(id));
    EXPECT_STREQ("original", engine().Node_GetText(copy));
    EXPECT_EQ(12, engine().Node_GetFontSize(copy));
}

TEST_F(TextNodes, ATextInALayoutBoxIsLaidOutAgainWhenTheBoxChanges)
{
    const int id = add("Hello", -3);
    engine().Node_SetAlignment(id, 0, nullptr);
    engine().Node_SetBoxTransform(id, 1);
    osgText::TextBase* drawable = textOf(id).getDrawable();
    float rect[4];
    textOf(id).getTransform()->getBoxState().getRect(rect);
    const float descent = 100.0f * 0.166666f;
    EXPECT_NEAR(rect[3] - 100.0f + descent, drawable->getPosition().y(), 1e-3);

    engine().Node_SetBoxAnchor(id, 0.0f, 0.0f, 0.5f, 0.5f);
    textOf(id).getTransform()->getBoxState().getRect(rect);
    EXPECT_NEAR(rect[3] - 100.0f + descent, drawable->getPosition().y(), 1e-3);
    EXPECT_NEAR(rect[0], drawable->getPosition().x(), 1e-3);

    // Without the box the text goes back to its origin.
    engine().Node_SetBoxTransform(id, 0);
    EXPECT_EQ(osg::Vec3(), drawable->getPosition());
}

TEST_F(TextNodes, NodesWithoutTextAnswerEmpty)
{
    const int group = engine().AddGroup(0, -1);
    _added.push_back(group);
    engine().Node_SetFontSize(group, 5);
    EXPECT_EQ(0, engine().Node_GetFontSize(group));
    EXPECT_EQ(nullptr, engine().Node_GetFont(group));
    EXPECT_EQ(nullptr, engine().Node_GetText(group));
}

} // namespace
