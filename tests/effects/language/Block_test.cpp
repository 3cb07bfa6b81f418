// The typed accessors through which readers look into a parsed block.

#include "effects/language/Lexer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

quv::Block blocksOf(const std::string& text)
{
    quv::Block root;
    std::istringstream in(text);
    quv::parseBlocks(in, "<test>", root);
    return root;
}

TEST(Block, BoolsReadNumbersAndTheWordsOnAndTrue)
{
    struct Case
    {
        const char* value;
        bool withFalseDefault;
        bool withTrueDefault;
    };
    const Case cases[] = {
        {"On", true, true},   {"TRUE", true, true},  {"off", false, false},   {"yes", false, false},
        {"2", true, true},    {"0.5", false, false}, {"\"true\"", false, true}, {"", false, true},
    };
    for (const Case& c : cases)
    {
        const quv::Block root = blocksOf(std::string("flag ") + c.value + "\n");
        EXPECT_EQ(c.withFalseDefault, root.getBool("flag", false)) << c.value;
        EXPECT_EQ(c.withTrueDefault, root.getBool("flag", true)) << c.value;
    }
    EXPECT_TRUE(blocksOf("").getBool("flag", true));
}

TEST(Block, ScalarAccessorsFallBackToTheirDefaults)
{
    const quv::Block root = blocksOf("count 3.7\nname \"Quoted Name\"\nword Mixed\nnumber 5\nword Second\n");
    EXPECT_EQ(3, root.getInt("count", -1));
    EXPECT_EQ(-1, root.getInt("name", -1));
    EXPECT_EQ(-1, root.getInt("missing", -1));
    EXPECT_EQ("Quoted Name", root.getString("name", "x"));
    EXPECT_EQ("x", root.getString("number", "x"));
    // The first property of a name counts, and names are case-sensitive.
    EXPECT_EQ("Mixed", root.getString("word", "x"));
    EXPECT_EQ("x", root.getString("Word", "x"));
    EXPECT_EQ("mixed", root.getLowerString("word", "X"));
    EXPECT_EQ("x", root.getLowerString("missing", "X"));
}

TEST(Block, HasValueLooksFromAnIndexOnIgnoringCase)
{
    const quv::Block root = blocksOf("coordUnit 2 MODIFY\n");
    EXPECT_TRUE(root.hasValue("coordUnit", "modify", 1));
    EXPECT_FALSE(root.hasValue("coordUnit", "modify", 2));
    EXPECT_TRUE(root.hasValue("coordUnit", "2", 0));
    EXPECT_FALSE(root.hasValue("coordunit", "modify", 1));
}

TEST(Block, ListsFillTheirIndicesOrTakeTheLeadingNumbers)
{
    const quv::Block root = blocksOf("value 1 x 3 4\nfloats 0.5 2 word 7\n");
    std::vector<int> three = {-1, -2, -3};
    root.getInts("value", three);
    EXPECT_EQ((std::vector<int>{1, -2, 3}), three);
    std::vector<int> empty;
    root.getInts("value", empty);
    EXPECT_EQ((std::vector<int>{1}), empty);
    std::vector<float> floats;
    root.getFloats("floats", floats);
    EXPECT_EQ((std::vector<float>{0.5f, 2.0f}), floats);
    std::vector<int> untouched = {9};
    root.getInts("missing", untouched);
    EXPECT_EQ((std::vector<int>{9}), untouched);
}

} // namespace
