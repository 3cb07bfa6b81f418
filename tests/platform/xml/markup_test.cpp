// quv::Markup: reading elements, texts and attributes; what a document type
// declaration may not do; writing a document with escaped texts.

#include "platform/xml/Markup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

quv::Markup& load(quv::Markup& document, const std::string& text)
{
    EXPECT_TRUE(document.loadText(text.data(), text.size())) << text;
    return document;
}

TEST(Markup, ReadsElementsTextsAndAttributesInDocumentOrder)
{
    quv::Markup document;
    load(document, "<?xml version=\"1.0\"?>\n<!-- editor -->\n<ROOT version=\"2.5\">"
                   "<A>one</A>text between<B/><A>t&amp;&lt;&#65;&#x42;</A><C><![CDATA[<raw>]]></C></ROOT>");
    quv::MarkupElement root = document.root();
    ASSERT_TRUE(root);
    EXPECT_EQ("ROOT", root.name());
    EXPECT_EQ(root, document.root("ROOT"));
    EXPECT_FALSE(document.root("OTHER"));
    EXPECT_TRUE(root.hasAttribute("version"));
    EXPECT_EQ("2.5", root.attribute("version"));
    EXPECT_FALSE(root.hasAttribute("missing"));
    EXPECT_EQ("", root.attribute("missing"));

    std::vector<std::string> names;
    for (quv::MarkupElement child = root.firstChild(); child; child = child.nextSibling())
        names.push_back(child.name() + ":" + child.text());
    EXPECT_EQ((std::vector<std::string>{"A:one", "B:", "A:t&<AB", "C:<raw>"}), names);

    quv::MarkupElement secondA = root.firstChild("A").nextSibling("A");
    EXPECT_EQ("t&<AB", secondA.text());
    EXPECT_FALSE(secondA.nextSibling("A"));
    EXPECT_FALSE(root.firstChild("B").firstChild());

    quv::MarkupElement none;
    EXPECT_EQ("", none.name());
    EXPECT_EQ("", none.text());
    EXPECT_FALSE(none.firstChild());
    EXPECT_FALSE(none.appendChild("X"));
}

TEST(Markup, DeclaredEntitiesAreNeverExpandedNorFetched)
{
    quvtest::TempDir folder;
    const std::string secret = folder.write("secret.txt", "SECRET");
    quv::Markup document;
    load(document, "<!DOCTYPE STAGE [<!ENTITY inner \"INNER\"><!ENTITY outer SYSTEM \"file://" + secret +
                       "\">]><STAGE><A>&inner;</A><B>&outer;</B></STAGE>");
    quv::MarkupElement stage = document.root("STAGE");
    ASSERT_TRUE(stage);
    EXPECT_EQ("&inner;", stage.firstChild("A").text());
    EXPECT_EQ("&outer;", stage.firstChild("B").text());
}

TEST(Markup, MalformedOrMissingInputLeavesAnEmptyDocument)
{
    const std::string texts[] = {"", "<A><B></A>", "<A>", "not xml", "<A></A><B></B>extra<"};
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        quv::Markup document;
        EXPECT_FALSE(document.loadText(text.data(), text.size()));
        EXPECT_FALSE(document.root());
    }
    quv::Markup document;
    EXPECT_FALSE(document.loadFile("/nonexistent/folder/stage.quv"));
    EXPECT_FALSE(document.root());
}

TEST(Markup, ReadsAFileInUtf16WithItsByteOrderMark)
{
    quvtest::TempDir folder;
    const std::u16string text = u"\uFEFF<A>caf\u00e9</A>";
    const std::string path = folder.write("wide.xml", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    quv::Markup document;
    ASSERT_TRUE(document.loadFile(path));
    EXPECT_EQ("caf\xc3\xa9", document.root("A").text());
}

TEST(Markup, WritesEscapedTextsAndAttributesThatReadBack)
{
    quv::Markup document;
    quv::MarkupElement root = document.appendRoot("Root");
    root.setAttribute("path", "a \"quoted\" <path> & more");
    root.setAttribute("path", "/tmp/a&b");
    quv::MarkupElement item = root.appendChild("Item");
    item.setText("x < y & \"z\"");
    item.setAttribute("type", "1");
    root.appendChild("Empty");
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Root path=\"/tmp/a&amp;b\">\n"
              "\t<Item type=\"1\">x &lt; y &amp; \"z\"</Item>\n"
              "\t<Empty />\n"
              "</Root>\n",
              document.text());

    const std::string text = document.text();
    quv::Markup copy;
    load(copy, text);
    EXPECT_EQ("/tmp/a&b", copy.root("Root").attribute("path"));
    EXPECT_EQ("x < y & \"z\"", copy.root("Root").firstChild("Item").text());
}

} // namespace
