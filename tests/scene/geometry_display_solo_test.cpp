// On-the-fly geometry drawn for real on an X server of the program's own:
// a triangle strip whose middle vertices were removed draws what is left of
// it from the shortened arrays, and its handles follow the vertices.

#include "core/Quv.h"
#include "tests/render/PixelFrameTest.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::kRed;
using quvtest::RGB;
using quvtest::sameColour;

const RGB kBlack{0, 0, 0};

// Five unit-wide columns x = -2 .. 2 of a red band one unit high, 5 units
// ahead of view 0's eye (one unit of x spans about 70 pixels): vertex 2k is
// the bottom and 2k + 1 the top of column k.
int buildBand()
{
    engine().OTF_StartLayer(GL_TRIANGLE_STRIP, nullptr);
    engine().OTF_VertexColor(1.0f, 0.0f, 0.0f, 1.0f);
    for (int column = 0; column < 5; ++column)
    {
        const float x = float(column - 2);
        engine().OTF_Vertex(x, quvtest::kViewEyeHeight - 0.5f, 5.0f);
        engine().OTF_Vertex(x, quvtest::kViewEyeHeight + 0.5f, 5.0f);
    }
    return engine().OTF_EndLayer(0, -1);
}

class GeometryDraw : public quvtest::PixelFrameTest
{
protected:
    void SetUp() override
    {
        quvtest::PixelFrameTest::SetUp();
        if (started())
            engine().Window_SetClearColor(0, 0.0f, 0.0f, 0.0f, 1.0f);
    }
};

// On the band's middle line: x about -0.5 and about 1.25.
const std::pair<int, int> kLeftOfCentre{125, 120};
const std::pair<int, int> kRightOfCentre{248, 120};

TEST_F(GeometryDraw, AStripWithVerticesRemovedDrawsFromTheShortenedArrays)
{
    const int id = buildBand();
    ASSERT_GE(id, 0);
    const int handle3 = engine().OTF_GetVertexLinkable(id, 3);
    const int handle7 = engine().OTF_GetVertexLinkable(id, 7);
    std::vector<RGB> read = frameReading({kLeftOfCentre, kRightOfCentre});
    EXPECT_TRUE(sameColour(kRed, read[0]));
    EXPECT_TRUE(sameColour(kRed, read[1]));

    // Vertices 2 to 4 go: column -1 and the bottom of column 0. What stays is
    // the strip 0, 1, 5, 6, 7, 8, 9 over seven vertices.
    engine().OTF_RemoveVertex(id, 2, 3);
    ASSERT_EQ(7, engine().OTF_GetVertexCount(id));
    read = frameReading({kLeftOfCentre, kRightOfCentre});
    EXPECT_TRUE(sameColour(kRed, read[1])) << "columns 1 and 2 keep their vertices";
    EXPECT_EQ(nullptr, engine().Linkable_Get(handle3, 7));

    // The former handle of vertex 7 (top of column 1) is now vertex 4's: pulled
    // down to the bottom line it leaves of column 1 .. 2 only the triangle
    // below its diagonal, which passes the middle line at x = 1.5.
    quv::Linkable* moved = engine().Linkable_Get(handle7, 7);
    ASSERT_NE(nullptr, moved);
    moved->setPosition(1.0f, quvtest::kViewEyeHeight - 0.5f, 5.0f, 2);
    float out[3] = {0, 0, 0};
    engine().OTF_GetVertex(id, 4, out, 2);
    EXPECT_FLOAT_EQ(quvtest::kViewEyeHeight - 0.5f, out[1]);
    read = frameReading({kRightOfCentre});
    EXPECT_TRUE(sameColour(kBlack, read[0]));
    engine().Node_Remove(id, false);
    quvtest::frame(engine());
}

} // namespace
