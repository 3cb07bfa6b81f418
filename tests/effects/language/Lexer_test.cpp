// The block description language: tokens, statements, raw sections and the
// warnings of the lexer (on the C standard error stream).

#include "effects/language/Lexer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quv::Token;

// Parses the text and returns the root; stderr holds what the lexer printed.
quv::Block parse(const std::string& text, std::string* printed = nullptr, const std::string& source = "<test>")
{
    quv::Block root;
    std::istringstream in(text);
    ::testing::internal::CaptureStderr();
    quv::parseBlocks(in, source, root);
    const std::string output = ::testing::internal::GetCapturedStderr();
    if (printed)
        *printed = output;
    return root;
}

std::vector<std::pair<int, std::string>> tokensOf(const quv::BlockProperty& property)
{
    std::vector<std::pair<int, std::string>> tokens;
    for (const Token& token : property.values)
        tokens.emplace_back(token.type, token.text);
    return tokens;
}

TEST(Lexer, TokensAreCutByTheFirstRuleThatMatches)
{
    struct Case
    {
        const char* values;
        std::vector<std::pair<int, std::string>> tokens;
        bool warns;
    };
    const Case cases[] = {
        {"1.5", {{Token::Float, "1.5"}}, false},
        {"1e5 1E+5 -.5", {{Token::Float, "1e5"}, {Token::Float, "1E+5"}, {Token::Float, "-.5"}}, false},
        {"-1 +7", {{Token::Integer, "-1"}, {Token::Integer, "+7"}}, false},
        {"- 1", {}, true},
        {"0x1F 010 0o17", {{Token::Integer, "0x1F"}, {Token::Integer, "010"}, {Token::Integer, "0o17"}}, false},
        {"08", {{Token::Integer, "0"}, {Token::Integer, "8"}}, false},
        {"123abc", {{Token::Integer, "123"}, {Token::Identifier, "abc"}}, false},
        {"a.b", {{Token::Identifier, "a"}}, true},
        {"'abc' \"a\\nb\"", {{Token::String, "'abc'"}, {Token::String, "\"a\\nb\""}}, false},
        {"\"a\" \"b\" # \"c\"", {{Token::String, "\"a\""}, {Token::String, "\"b\""}}, false},
        {"\"a\\\"b\"", {{Token::String, "\"a\\\"b\""}}, false},
        {"\"open", {}, true},
        {"x \xC3\xA9", {{Token::Identifier, "x"}}, true},
        {"x \xFF", {{Token::Identifier, "x"}}, true},
    };
    for (const Case& c : cases)
    {
        std::string printed;
        const quv::Block root = parse(std::string("v ") + c.values + "\n", &printed);
        ASSERT_EQ(1u, root.properties.size()) << c.values;
        EXPECT_EQ(c.tokens, tokensOf(root.properties[0])) << c.values;
        EXPECT_EQ(c.warns, !printed.empty()) << c.values << ": " << printed;
    }
}

TEST(Lexer, NumbersConvertWithTheirDefaults)
{
    struct Case
    {
        int type;
        const char* text;
        int asInt;
        float asFloat;
    };
    const Case cases[] = {
        {Token::Float, "1.5", 1, 1.5f},        {Token::Float, "1e5", 100000, 1e5f},
        {Token::Float, "-.5", 0, -0.5f},       {Token::Float, "-2.9", -2, -2.9f},
        {Token::Float, "1e30", -7, 1e30f},     {Token::Float, "1e40", -7, -7.0f},
        {Token::Integer, "-1", -1, -1.0f},     {Token::Integer, "0x1F", 31, 31.0f},
        {Token::Integer, "010", 8, 8.0f},      {Token::Integer, "0o17", 15, 15.0f},
        {Token::Integer, "-0o17", -15, -15.0f}, {Token::Integer, "99999999999", -7, 0.0f},
        {Token::Identifier, "abc", -7, -7.0f}, {Token::String, "\"3\"", -7, -7.0f},
    };
    for (const Case& c : cases)
    {
        const Token token(c.type, c.text);
        EXPECT_EQ(c.asInt, token.toInt(-7)) << c.text;
        EXPECT_FLOAT_EQ(c.asFloat, token.toFloat(-7.0f)) << c.text;
    }
}

TEST(Lexer, StatementsBecomePropertiesAndBlocks)
{
    const quv::Block root = parse("Outer 1 \"two\"\n"
                                  "# a comment line\n"
                                  "{\n"
                                  "  Name 1 2; Other 3\n"
                                  "  Closed 4 }\n"
                                  "Next\n"
                                  "\n"
                                  "{ Inside 5 }\n"
                                  "5 6 7\n"
                                  "Last 8");
    ASSERT_EQ(2u, root.children.size());
    const quv::Block& outer = root.children[0];
    EXPECT_EQ("Outer", outer.name);
    ASSERT_EQ(2u, outer.values.size());
    EXPECT_EQ("two", outer.values[1].getText());
    ASSERT_EQ(3u, outer.properties.size());
    EXPECT_EQ("Name", outer.properties[0].name);
    EXPECT_EQ(2u, outer.properties[0].values.size());
    EXPECT_EQ("Other", outer.properties[1].name);
    EXPECT_EQ("Closed", outer.properties[2].name);
    // A "{" on a later line still opens the block of the statement before it.
    const quv::Block& next = root.children[1];
    EXPECT_EQ("Next", next.name);
    ASSERT_EQ(1u, next.properties.size());
    EXPECT_EQ("Inside", next.properties[0].name);
    // Numbers starting a statement are passed over with their line.
    ASSERT_EQ(1u, root.properties.size());
    EXPECT_EQ("Last", root.properties[0].name);
    EXPECT_EQ(8, root.properties[0].getInt(0));
}

TEST(Lexer, RawSectionsKeepTheirLinesVerbatim)
{
    std::string printed;
    const quv::Block root = parse("Shader {\n"
                                  "  BEGIN FinalColor 100 extra\n"
                                  "  color = a * b; // ops @ $\n"
                                  "\n"
                                  "  # a comment stays\n"
                                  "#ifdef X\n"
                                  "ENDIF\n"
                                  "  END foo 1\n"
                                  "  BEGIN_DATA Whole\n"
                                  "Effect {\n"
                                  "BEGIN Inner\n"
                                  "END\n"
                                  "}\n"
                                  "END_DATA\n"
                                  "}\n",
                                  &printed);
    EXPECT_EQ("", printed);
    ASSERT_EQ(1u, root.children.size());
    const quv::Block& shader = root.children[0];
    ASSERT_EQ(2u, shader.sections.size());
    EXPECT_EQ("  color = a * b; // ops @ $\n\n  # a comment stays\n#ifdef X\nENDIF\n", shader.sections[0].text);
    ASSERT_EQ(3u, shader.sections[0].values.size());
    EXPECT_EQ("FinalColor", shader.sections[0].values[0].text);
    EXPECT_EQ(100, shader.sections[0].values[1].toInt(0));
    EXPECT_EQ("Effect {\nBEGIN Inner\nEND\n}\n", shader.sections[1].text);
    // What follows the end word on its line is read as statements.
    ASSERT_EQ(1u, shader.properties.size());
    EXPECT_EQ("foo", shader.properties[0].name);
    EXPECT_EQ(1, shader.properties[0].getInt(0));
}

TEST(Lexer, ARawSectionLeftOpenEndsWithOneEmptyLine)
{
    for (const char* text : {"BEGIN X\ncode\n", "BEGIN X\ncode"})
    {
        const quv::Block root = parse(text);
        ASSERT_EQ(1u, root.sections.size());
        EXPECT_EQ("code\n\n", root.sections[0].text) << text;
    }
}

TEST(Lexer, OnlyTheFirstBadLineIsReportedWithACaretUnderTheCharacter)
{
    std::string printed;
    const quv::Block root = parse("Effect X {\n\tfoo $bar\n\tbaz @\n}\n", &printed, "<effect string>");
    EXPECT_EQ("** WARNING: Invalid character when parsing \"<effect string>\", line 2:\n"
              "    foo $bar\n"
              "        ^\n",
              printed);
    // The tokens before the bad character stand.
    ASSERT_EQ(1u, root.children.size());
    ASSERT_EQ(2u, root.children[0].properties.size());
    EXPECT_EQ("foo", root.children[0].properties[0].name);
    EXPECT_EQ("baz", root.children[0].properties[1].name);
}

TEST(Lexer, AByteOrderMarkAndAMissingLastLineEndChangeNothing)
{
    for (const std::string& text : {std::string("\xEF\xBB\xBFType A\r\nPass B"), std::string("Type A\rPass B\n")})
    {
        std::string printed;
        const quv::Block root = parse(text, &printed);
        EXPECT_EQ("", printed);
        ASSERT_EQ(2u, root.properties.size());
        EXPECT_EQ("Type", root.properties[0].name);
        EXPECT_EQ("B", root.properties[1].getString(""));
    }
}

TEST(Lexer, StringsEndAtTheFirstUnescapedQuote)
{
    const quv::Block root = parse("Pass \"Main\" \"Shadow\"\n");
    ASSERT_EQ(1u, root.properties.size());
    ASSERT_EQ(2u, root.properties[0].values.size());
    EXPECT_EQ("Main", root.properties[0].values[0].getText());
    EXPECT_EQ("Shadow", root.properties[0].values[1].getText());
}

TEST(Lexer, AStrayCloseBraceIsReportedAndTheRestIsRead)
{
    std::string printed;
    const quv::Block root = parse("a 1\n}\nb 2\n", &printed);
    EXPECT_EQ("** WARNING: Unmatched \"}\" when parsing \"<test>\", line 2\n", printed);
    ASSERT_EQ(2u, root.properties.size());
    EXPECT_EQ("b", root.properties[1].name);
}

TEST(Lexer, BodiesNestedTooDeeplyArePassedOverOnce)
{
    std::string printed;
    parse(std::string(100000, '{'), &printed);
    EXPECT_EQ("** WARNING: Blocks nested deeper than 256 levels when parsing \"<test>\", line 1\n", printed);

    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "a {\nBEGIN X\n}\nEND\n";
    text += std::string(300, '}') + "\nafter 1\n";
    const quv::Block root = parse(text, &printed);
    EXPECT_EQ("** WARNING: Blocks nested deeper than 256 levels when parsing \"<test>\", line 1021\n", printed);
    // 255 levels are parsed (their sections hide the "}" lines); the 256th block is left empty.
    std::vector<const quv::Block*> chain;
    for (const quv::Block* block = &root; !block->children.empty(); block = &block->children.back())
        chain.push_back(&block->children.back());
    ASSERT_EQ(256u, chain.size());
    for (size_t i = 0; i + 1 < chain.size(); ++i)
    {
        ASSERT_EQ(1u, chain[i]->sections.size()) << i;
        EXPECT_EQ("}\n", chain[i]->sections[0].text) << i;
    }
    EXPECT_TRUE(chain.back()->sections.empty());
    ASSERT_EQ(1u, root.properties.size());
    EXPECT_EQ("after", root.properties[0].name);
}

} // namespace
