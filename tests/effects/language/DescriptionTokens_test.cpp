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

} // namespace
