// Template files: templates with key and variable placeholders, data sets,
// and the single-pass filling.

#include "effects/language/TemplateManager.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

osg::ref_ptr<quv::TemplateManager> load(const std::string& text)
{
    osg::ref_ptr<quv::TemplateManager> manager = new quv::TemplateManager;
    std::istringstream in(text);
    manager->load(in);
    return manager;
}

TEST(Template, TheFillingExampleGivesItsText)
{
    const auto manager = load("Template T {\nBEGIN\nA<k1>B<k2>C{number}\nEND\n}\n"
                              "TemplateData D1 {\nBEGIN k1\nx\nEND\n}\n"
                              "TemplateData D2 {\nBEGIN k1\ny\nEND\nBEGIN k2\n<k1>{number}\nEND\n}\n");
    const quv::Template* filled = manager->getTemplate("T");
    ASSERT_NE(nullptr, filled);
    EXPECT_EQ((std::set<std::string>{"k1", "k2"}), filled->keys);
    // k1 sorts before k2: the "<k1>" that k2's text brings in stays; variables inside it are filled.
    EXPECT_EQ("Ax\ny\nB<k1>3\nC3\n",
              filled->fill({manager->getTemplateData("D1"), manager->getTemplateData("D2")}, {{"number", "3"}}));
    // Keys no data set fills become empty; variables not given stay.
    EXPECT_EQ("ABC{number}\n", filled->fill({}, {}));
}

TEST(Template, TextsThatNameThemselvesAreInsertedOnce)
{
    const auto manager = load("Template T {\nBEGIN\n<k>{v}\nEND\n}\n"
                              "TemplateData D {\nBEGIN k\n<k>\nEND\n}\n");
    EXPECT_EQ("<k>\n{v}\n", manager->getTemplate("T")->fill({manager->getTemplateData("D")}, {{"v", "{v}"}}));
}

TEST(Template, LaterBlocksWinAndUnnamedOnesAreDropped)
{
    const auto manager = load("Template T {\nBEGIN\nfirst\nEND\n}\n"
                              "Template T {\nBEGIN\nsecond\nEND\nBEGIN\nignored\nEND\n}\n"
                              "Template {\nBEGIN\nno name\nEND\n}\n"
                              "Template Empty {\n}\n"
                              "TemplateData D {\nBEGIN 7\nnumber key\nEND\nBEGIN\nno key\nEND\nBEGIN k\nkept\nEND\n}\n"
                              "TemplateData Bare {\n}\n"
                              "Other O {\nBEGIN\nx\nEND\n}\n");
    EXPECT_EQ(1u, manager->templates.size());
    EXPECT_EQ("second\n", manager->getTemplate("T")->text);
    EXPECT_EQ(nullptr, manager->getTemplate("Empty"));
    EXPECT_EQ(nullptr, manager->getTemplate("O"));
    ASSERT_NE(nullptr, manager->getTemplateData("D"));
    EXPECT_EQ((std::map<std::string, std::string>{{"k", "kept\n"}}), manager->getTemplateData("D")->entries);
    ASSERT_NE(nullptr, manager->getTemplateData("Bare"));
    EXPECT_TRUE(manager->getTemplateData("Bare")->entries.empty());
    EXPECT_EQ(nullptr, manager->getTemplateData("Missing"));
}

} // namespace
