// The widget theme pictures: each file of data/resources/images/theme has the
// size and centre colour its README tables, and the script that draws them
// writes the same bytes again.

#include "tests/support/TempDir.h"

#include <osg/Image>
#include <osgDB/ReadFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRepository = std::string(QUV_TEST_SOURCE_DIR) + "/..";
const std::string kFolder = kRepository + "/data/resources/images/theme";

struct Row
{
    std::string file;
    int width, height;
    int rgba[4];
};

// The rows of the README's table.
std::vector<Row> readmeRows()
{
    std::vector<Row> rows;
    std::istringstream text(quvtest::readFile(kFolder + "/README.md"));
    const std::regex row(R"(\| (\w+\.png) \| (\d+) \| (\d+) \| (\d+) (\d+) (\d+) (\d+) \|)");
    std::smatch m;
    for (std::string line; std::getline(text, line);)
        if (std::regex_match(line, m, row))
            rows.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]),
                            {std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])}});
    return rows;
}

TEST(ThemeImages, EveryPictureHasTheSizeAndCentreColourOfItsReadme)
{
    const std::vector<Row> rows = readmeRows();
    ASSERT_EQ(15u, rows.size()) << "the fifteen pictures the widgets name";
    for (const Row& row : rows)
    {
        osg::ref_ptr<osg::Image> image = osgDB::readImageFile(kFolder + "/" + row.file);
        ASSERT_TRUE(image.valid()) << row.file;
        EXPECT_EQ(row.width, image->s()) << row.file;
        EXPECT_EQ(row.height, image->t()) << row.file;
        const osg::Vec4 centre = image->getColor(row.width / 2, row.height / 2);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(row.rgba[c] / 255.0f, centre[c], 0.5f / 255.0f) << row.file << " channel " << c;
        if (row.file.rfind("radio_", 0) == 0)
        {
            EXPECT_EQ(0.0f, image->getColor(0, 0).a()) << row.file << ": transparent corners";
        }
    }
}

TEST(ThemeImages, TheScriptDrawsTheSameBytesAgain)
{
    quvtest::TempDir out;
    const std::string command =
        "python3 " + kRepository + "/scripts/make_theme_images.py " + out.path() + " >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    for (const Row& row : readmeRows())
        EXPECT_EQ(quvtest::readFile(kFolder + "/" + row.file), quvtest::readFile(out.path() + "/" + row.file))
            << row.file;
}

} // namespace
