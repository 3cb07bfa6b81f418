// Reading tab-separated data lines out of node descriptions.

#include "effects/language/DescriptionTokens.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(DescriptionTokens, FieldsComeInOrderThenTheDefault)
{
    std::istringstream in("# a comment\n\nType\tCube\textra\n");
    quv::DescriptionTokens tokens(in);
    ASSERT_TRUE(tokens.nextLine());
    EXPECT_EQ("Type", tokens.nextToken("-"));
    EXPECT_EQ("Cube", tokens.nextToken("-"));
    EXPECT_EQ("extra", tokens.nextToken("-"));
    EXPECT_EQ("-", tokens.nextToken("-"));
    EXPECT_EQ("-", tokens.nextToken("-"));
    EXPECT_FALSE(tokens.nextLine());
    EXPECT_TRUE(tokens.empty());
}

TEST(DescriptionTokens, EmptyFieldsBlanksAndLineEnds)
{
    std::istringstream in("a\t\tb\t\r   \r\n  # not a comment\rlast");
    quv::DescriptionTokens tokens(in);
    ASSERT_TRUE(tokens.nextLine());
    EXPECT_EQ((std::vector<std::string>{"a", "", "b", ""}), static_cast<std::vector<std::string>&>(tokens));
    ASSERT_TRUE(tokens.nextLine());
    EXPECT_EQ((std::vector<std::string>{"   "}), static_cast<std::vector<std::string>&>(tokens));
    ASSERT_TRUE(tokens.nextLine());
    EXPECT_EQ("  # not a comment", tokens.nextToken());
    ASSERT_TRUE(tokens.nextLine());
    EXPECT_EQ("last", tokens.nextToken());
    EXPECT_FALSE(tokens.nextLine());
}

TEST(DescriptionTokens, OnlyCommentsGiveNoLine)
{
    std::istringstream in("#one\n#two");
    quv::DescriptionTokens tokens(in);
    EXPECT_FALSE(tokens.nextLine());
    EXPECT_EQ("x", tokens.nextToken("x"));
}

TEST(DescriptionTokens, NumbersConvertWholeOrGiveTheDefault)
{
    struct Case
    {
        const char* token;
        int integer;
        float real;
    };
    const Case cases[] = {
        {"12", 12, 12.0f},   {"0x10", 16, 16.0f},  {"010", 8, 10.0f}, {"-3", -3, -3.0f},
        {"", 7, 7.0f},       {"abc", 7, 7.0f},    {"0.5x", 7, 7.0f}, {"0.5", 7, 0.5f},
        {"99999999999", 7, 99999999999.0f},       {"1e39", 7, 7.0f},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(std::string("k\t") + c.token + "\t" + c.token + "\n");
        quv::DescriptionTokens tokens(in);
        ASSERT_TRUE(tokens.nextLine());
        tokens.nextToken();
        EXPECT_EQ(c.integer, tokens.nextInt(7)) << c.token;
        EXPECT_FLOAT_EQ(c.real, tokens.nextFloat(7.0f)) << c.token;
        EXPECT_EQ(7, tokens.nextInt(7)) << "past the line's end";
        EXPECT_FLOAT_EQ(7.0f, tokens.nextFloat(7.0f)) << "past the line's end";
    }
}

} // namespace
