// tests/render/head_light.py through the runner on a private X server in a
// 64 x 64 window: a sphere of radius 1.5 that the test writes as an .obj
// file, four units ahead, lit by the head light alone, is shaded across its
// face (many distinct colours, bright in the middle and darker towards the
// rim) drawn fixed-function and under the scene composer alike.

#include "tests/support/ScriptRun.h"

#include <osg/Image>
#include <osg/Math>
#include <osgDB/ReadFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;

// A sphere of radius 1.5 around the origin, with its normals.
std::string sphereObj()
{
    std::string text;
    const int rings = 24;
    const int segments = 32;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s)
        {
            const double theta = osg::PI * r / rings;
            const double phi = 2.0 * osg::PI * s / segments;
            const double n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            text += "v " + std::to_string(1.5 * n[0]) + " " + std::to_string(1.5 * n[1]) + " " +
                    std::to_string(1.5 * n[2]) + "\nvn " + std::to_string(n[0]) + " " + std::to_string(n[1]) + " " +
                    std::to_string(n[2]) + "\n";
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const std::string a = std::to_string(r * (segments + 1) + s + 1);
            const std::string b = std::to_string(r * (segments + 1) + s + 2);
            const std::string c = std::to_string((r + 1) * (segments + 1) + s + 2);
            const std::string d = std::to_string((r + 1) * (segments + 1) + s + 1);
            text += "f " + a + "//" + a + " " + c + "//" + c + " " + d + "//" + d + "\n";
            text += "f " + a + "//" + a + " " + b + "//" + b + " " + c + "//" + c + "\n";
        }
    return text;
}

// The sphere's pixels (those off the background of the corner) are shaded:
// many distinct colours, none black, the middle well above the rim.
void expectShaded(const std::string& file)
{
    SCOPED_TRACE(file);
    osg::ref_ptr<osg::Image> window = osgDB::readImageFile(file);
    ASSERT_TRUE(window.valid());
    ASSERT_EQ(64, window->s());
    const auto at = [&](int x, int y) {
        const unsigned char* p = window->data(x, y);
        return RGB{p[0], p[1], p[2]};
    };
    const RGB background = at(0, 0);
    std::set<RGB> colours;
    int covered = 0;
    int darkest = 255;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const RGB pixel = at(x, y);
            if (pixel == background)
                continue;
            ++covered;
            colours.insert(pixel);
            darkest = std::min(darkest, std::max({pixel[0], pixel[1], pixel[2]}));
        }
    // At 90 degrees the sphere, 4 ahead, covers a disc of radius 12 or more.
    EXPECT_LT(400, covered);
    EXPECT_LE(20u, colours.size());
    EXPECT_LT(0, darkest);
    const RGB middle = at(32, 32);
    EXPECT_LE(darkest + 60, middle[0]) << "middle " << middle[0] << ", darkest " << darkest;
}

TEST(HeadLightScript, ShadesAnOrdinaryModelFixedFunctionAndComposed)
{
    ScriptRun run("head_light.py", ScriptRun::testFile("render/head_light.py"));
    run.config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.file("sphere.obj", sphereObj());
    ASSERT_TRUE(quvtest::passedChecks(run.run(), "head light done"));
    expectShaded(run.path("fixed.bmp"));
    expectShaded(run.path("composed.bmp"));
}

} // namespace
