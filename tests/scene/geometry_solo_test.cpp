// On-the-fly geometry through the facade: building layers vertex by vertex,
// editing, recolouring and removing vertices, and vertex handles with links.

#include "core/QuvGlobalState.h"
#include "scene/QuvPrimitive.h"
#include "scene/QuvVertex.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/RecordingClusterHandler.h"

#include <osg/Material>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

using quvtest::engine;

QuvPrimitive& primitiveOf(int id) { return *dynamic_cast<QuvPrimitive*>(quvtest::context().nodes.get(id)); }

std::vector<float> vertexOf(int id, int index, int mode = 2)
{
    float out[3] = {9, 9, 9};
    engine().OTF_GetVertex(id, index, out, mode);
    return {out[0], out[1], out[2]};
}

std::vector<float> colourOf(int id, int index)
{
    float out[4] = {9, 9, 9, 9};
    engine().OTF_GetVertexColor(id, index, out);
    return {out[0], out[1], out[2], out[3]};
}

// The first and count of each osg::DrawArrays of the layer.
std::vector<std::pair<int, int>> rangesOf(const osg::Geometry* layer)
{
    std::vector<std::pair<int, int>> ranges;
    for (unsigned i = 0; i < layer->getNumPrimitiveSets(); ++i)
        if (auto* set = dynamic_cast<const osg::DrawArrays*>(layer->getPrimitiveSet(i)))
            ranges.emplace_back(set->getFirst(), set->getCount());
    return ranges;
}

class Geometry : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QuvGlobalState::get().applyLocally = true;
        engine().Cluster_SetHandler(nullptr);
        for (int id : _added)
            engine().Node_Remove(id, false);
    }

    // A finished node of `count` vertices (i, 2i, 3i) of the mode in the parent.
    int build(int mode, int count, int parent = -1)
    {
        engine().OTF_StartLayer(mode, nullptr);
        for (int i = 0; i < count; ++i)
            engine().OTF_Vertex(float(i), float(2 * i), float(3 * i));
        const int id = engine().OTF_EndLayer(0, parent);
        _added.push_back(id);
        return id;
    }

    std::vector<int> _added;
};

TEST_F(Geometry, ATriangleLayerBecomesAnUnlitNodeWithAWhiteMaterial)
{
    const int id = build(GL_TRIANGLES, 3);
    ASSERT_GE(id, 0);
    EXPECT_EQ(3, engine().Node_GetType(id));
    QuvPrimitive& node = primitiveOf(id);
    ASSERT_EQ(1u, node.getLayers().size());
    const osg::Geometry* layer = node.getLayers().at("").get();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 3}}), rangesOf(layer));
    EXPECT_EQ(GL_TRIANGLES, layer->getPrimitiveSet(0)->getMode());
    const osg::StateSet* state = node.getModel()->getStateSet();
    ASSERT_NE(nullptr, state);
    auto* material = dynamic_cast<const osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(osg::Vec4(1, 1, 1, 1), material->getDiffuse(osg::Material::FRONT));
    EXPECT_EQ(osg::StateAttribute::OFF, state->getMode(GL_LIGHTING) & osg::StateAttribute::OFF);
    EXPECT_EQ(-1, engine().OTF_EndLayer(0, -1)) << "the thread has no layer any more";
}

TEST_F(Geometry, PositionsCrossTheFacadeWithZNegatedAndNegativeIndicesCountFromTheEnd)
{
    const int id = build(GL_POINTS, 4);
    EXPECT_EQ(osg::Vec3(1, 2, -3), (*primitiveOf(id).getVertexArray())[1]);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), vertexOf(id, 1));
    EXPECT_EQ((std::vector<float>{3, 6, 9}), vertexOf(id, -1));
    EXPECT_EQ((std::vector<float>{0, 0, 0}), vertexOf(id, 4));
    EXPECT_EQ((std::vector<float>{0, 0, 0}), vertexOf(id, -5));
    EXPECT_EQ(4, engine().OTF_GetVertexCount(id));
    EXPECT_EQ(0, engine().OTF_GetVertexCount(-7));
}

TEST_F(Geometry, AttributeArraysAppearOnFirstUseAndCoverEveryVertex)
{
    engine().OTF_StartLayer(GL_POINTS, "dots");
    for (int i = 0; i < 5; ++i)
        engine().OTF_Vertex(float(i), 0, 0);
    engine().OTF_VertexColor(0.0f, 1.0f, 0.0f, 1.0f);
    engine().OTF_Vertex(5, 0, 0);
    engine().OTF_TexCoord(0.25f, 0.5f, 0.0f, 1);
    engine().OTF_Vertex(6, 0, 0);
    engine().OTF_Normal(0.0f, 0.0f, 1.0f);
    const int id = engine().OTF_EndLayer(0, -1);
    _added.push_back(id);
    QuvPrimitive& node = primitiveOf(id);
    ASSERT_NE(nullptr, node.getColorArray());
    EXPECT_EQ(7u, node.getColorArray()->size());
    for (const osg::Vec4& colour : *node.getColorArray())
        EXPECT_EQ(osg::Vec4(0, 1, 0, 1), colour);
    ASSERT_NE(nullptr, node.getTexCoordArray(1));
    EXPECT_EQ(7u, node.getTexCoordArray(1)->size());
    EXPECT_EQ(osg::Vec3(0.25f, 0.5f, 0), (*node.getTexCoordArray(1))[0]);
    ASSERT_NE(nullptr, node.getNormalArray());
    EXPECT_EQ(osg::Vec3(0, 0, -1), (*node.getNormalArray())[6]);
    EXPECT_EQ(nullptr, node.getTexCoordArray(0));
}

TEST_F(Geometry, ATranslucentVertexColourMakesTheNodeTransparent)
{
    engine().OTF_StartLayer(GL_POINTS, nullptr);
    engine().OTF_VertexColor(1, 0, 0, 0.5f);
    engine().OTF_Vertex(0, 0, 0);
    const int id = engine().OTF_EndLayer(0, -1);
    _added.push_back(id);
    const osg::StateSet* state = primitiveOf(id).getModel()->getStateSet();
    ASSERT_NE(nullptr, state);
    EXPECT_TRUE(state->getMode(GL_BLEND) & osg::StateAttribute::ON);
    EXPECT_EQ(osg::StateSet::TRANSPARENT_BIN, state->getRenderingHint());
}

TEST_F(Geometry, RemovingVerticesKeepsRangesAndHandlesOnTheVerticesThatStay)
{
    const int id = build(GL_TRIANGLE_STRIP, 10);
    const int handle3 = engine().OTF_GetVertexLinkable(id, 3);
    const int handle7 = engine().OTF_GetVertexLinkable(id, 7);
    ASSERT_GE(handle3, 0);
    EXPECT_EQ(handle3, engine().OTF_GetVertexLinkable(id, 3));

    // An extension may still hold the handle of a vertex that goes.
    osg::ref_ptr<quv::Linkable> held = engine().Linkable_Get(handle3, 7);

    testing::internal::CaptureStdout();
    engine().OTF_RemoveVertex(id, 2, 3);
    EXPECT_EQ("remove vertex 2 to 4\n", testing::internal::GetCapturedStdout());
    QuvPrimitive& node = primitiveOf(id);
    EXPECT_EQ(7, engine().OTF_GetVertexCount(id));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 7}}), rangesOf(node.getCurrentLayer()));
    EXPECT_EQ(nullptr, engine().Linkable_Get(handle3, 7));
    float out[3] = {0, 0, 0};
    EXPECT_FALSE(held->getPosition(out, 2));
    held->setPosition(5.0f, 5.0f, 5.0f, 2);
    EXPECT_EQ((std::vector<float>{9, 18, 27}), vertexOf(id, -1)) << "the last vertex stays";
    held = nullptr;

    quv::Linkable* moved = engine().Linkable_Get(handle7, 7);
    ASSERT_NE(nullptr, moved);
    moved->setPosition(7.0f, 7.0f, 7.0f, 2);
    EXPECT_EQ((std::vector<float>{7, 7, 7}), vertexOf(id, 4));
}

TEST_F(Geometry, RemoveVertexCountsAndRangesAcrossLayers)
{
    engine().OTF_StartLayer(GL_LINES, "a");
    for (int i = 0; i < 4; ++i)
        engine().OTF_Vertex(float(i), 0, 0);
    engine().OTF_StartLayer(GL_LINES, "b");
    for (int i = 4; i < 10; ++i)
        engine().OTF_Vertex(float(i), 0, 0);
    const int id = engine().OTF_EndLayer(0, -1);
    _added.push_back(id);
    QuvPrimitive& node = primitiveOf(id);

    engine().OTF_RemoveVertex(id, 2, 0);
    EXPECT_EQ(10, engine().OTF_GetVertexCount(id));

    testing::internal::CaptureStdout();
    engine().OTF_RemoveVertex(id, 4, -3); // 4 to 7
    EXPECT_EQ("remove vertex 4 to 7\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ((std::vector<float>{8, 0, 0}), vertexOf(id, 4));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 4}}), rangesOf(node.getLayers().at("a").get()));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 2}}), rangesOf(node.getLayers().at("b").get()));

    testing::internal::CaptureStdout();
    engine().OTF_RemoveVertex(id, 0, 4); // layer a empties
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(rangesOf(node.getLayers().at("a").get()).empty());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}}), rangesOf(node.getLayers().at("b").get()));

    const int handle = engine().OTF_GetVertexLinkable(id, 1);
    engine().OTF_RemoveVertex(id, 0, 2);
    EXPECT_EQ(0, engine().OTF_GetVertexCount(id));
    EXPECT_EQ(1u, node.getLayers().size());
    EXPECT_EQ(1u, node.getLayers().count("b"));
    EXPECT_EQ(0u, node.getCurrentLayer()->getNumPrimitiveSets());
    EXPECT_EQ(nullptr, engine().Linkable_Get(handle, 7));
    // The removed set's mode is pending again.
    EXPECT_EQ(0, engine().OTF_AddVertex(id, 1, 1, 1));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}}), rangesOf(node.getCurrentLayer()));
}

TEST_F(Geometry, NormalsTurnWithTheFrameAsPositionsDo)
{
    const int group = engine().AddGroup(0, -1);
    _added.push_back(group);
    engine().Node_SetRotationAxisAngle(group, 0.0f, 1.0f, 0.0f, 90.0f, 0);
    engine().OTF_StartLayer(GL_POINTS, nullptr);
    engine().OTF_Normal(1.0f, 0.0f, 0.0f);
    engine().OTF_Vertex(1.0f, 0.0f, 0.0f);
    const int id = engine().OTF_EndLayer(0, group);
    _added.push_back(id);

    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
    engine().OTF_GetVertex(id, 0, position, 4);
    engine().OTF_GetNormal(id, 0, normal, 4);
    ASSERT_GT(std::abs(position[2]), 0.9f) << "the group turns x onto the z axis";
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(position[i], normal[i], 1e-5f) << i;

    // A world normal along the world position lands on the local x axis again.
    engine().OTF_SetNormal(id, 0, position[0], position[1], position[2], 4);
    engine().OTF_GetNormal(id, 0, normal, 2);
    EXPECT_NEAR(1.0f, normal[0], 1e-5f);
    EXPECT_NEAR(0.0f, normal[2], 1e-5f);
}

TEST_F(Geometry, OrthoNodesStorePixelsOfTheReferenceScreen)
{
    engine().OTF_StartLayer(GL_POINTS, nullptr);
    engine().OTF_Vertex(0, 0, 0);
    const int id = engine().OTF_EndLayer(0, -3);
    _added.push_back(id);
    ASSERT_NE(0, primitiveOf(id).GetOrthoMode());
    const int index = engine().OTF_AddVertex(id, 0.5f, 0.5f, 0.0f);
    EXPECT_EQ(1, index);
    EXPECT_EQ(osg::Vec3(640, 512, 0), (*primitiveOf(id).getVertexArray())[1]);
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f, 0}), vertexOf(id, 1));
}

TEST_F(Geometry, ACopyHasArraysOfItsOwnAndACloneSharesThem)
{
    engine().OTF_StartLayer(GL_LINES, "a");
    engine().OTF_VertexColor(1.0f, 0.0f, 0.0f, 1.0f);
    engine().OTF_Vertex(0, 0, 0);
    engine().OTF_Vertex(1, 0, 0);
    engine().OTF_StartLayer(GL_POINTS, "b");
    engine().OTF_Vertex(2, 0, 0);
    const int id = engine().OTF_EndLayer(0, -1);
    _added.push_back(id);
    const int copy = engine().Node_Copy(0, -1, id);
    const int clone = engine().Node_Clone(0, -1, id);
    _added.push_back(copy);
    _added.push_back(clone);
    ASSERT_GE(copy, 0);
    ASSERT_GE(clone, 0);

    QuvPrimitive& copied = primitiveOf(copy);
    ASSERT_EQ(2u, copied.getLayers().size());
    EXPECT_EQ(copied.getLayers().at("b").get(), copied.getCurrentLayer());
    for (const auto& layer : copied.getLayers())
    {
        EXPECT_EQ(copied.getVertexArray(), layer.second->getVertexArray()) << layer.first;
        EXPECT_EQ(copied.getColorArray(), layer.second->getColorArray()) << layer.first;
    }
    EXPECT_NE(primitiveOf(id).getVertexArray(), copied.getVertexArray());
    engine().OTF_SetVertex(copy, 0, 5, 5, 5, 2);
    EXPECT_EQ((std::vector<float>{0, 0, 0}), vertexOf(id, 0));
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1}), colourOf(copy, 2));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 1}}), rangesOf(copied.getCurrentLayer()));

    engine().OTF_SetVertex(clone, 1, 7, 7, 7, 2);
    EXPECT_EQ((std::vector<float>{7, 7, 7}), vertexOf(id, 1)) << "a clone edits the same vertices";
}

TEST_F(Geometry, RemovingTheNodeFreesItsHandleIds)
{
    const int id = build(GL_POINTS, 3);
    const int handle = engine().OTF_GetVertexLinkable(id, 0);
    ASSERT_NE(nullptr, engine().Linkable_Get(handle, 7));
    engine().Node_Remove(id, false);
    _added.clear();
    EXPECT_EQ(nullptr, engine().Linkable_Get(handle, 7));
    EXPECT_EQ(-1, engine().OTF_GetVertexLinkable(id, 0));
}

TEST_F(Geometry, ALinkDrivingAVertexTellsOnlyTheClusterWhenItAppliesIt)
{
    const int id = build(GL_POINTS, 3);
    const int handle = engine().OTF_GetVertexLinkable(id, 2);
    const int group = engine().AddGroup(0, -1);
    _added.push_back(group);
    engine().Node_SetTranslation(group, 4.0f, 5.0f, 6.0f, 0);
    // A link meant for machine 2 only: this machine does not apply what it writes.
    const std::uint64_t mask = engine().Cluster_GetMask();
    engine().Cluster_SetMask(2);
    const int link = engine().Link_Create(engine().Linkable_Get(group, 0), engine().Linkable_Get(handle, 7), 0);
    engine().Cluster_SetMask(mask);
    ASSERT_GE(link, 0);

    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    engine().Cluster_SetHandler(cluster.get());
    engine().Link_UpdateManual(link);
    engine().Cluster_SetHandler(nullptr);
    ASSERT_EQ(1u, cluster->inputs.size());
    const QuvClusterTransformRecord& record = cluster->inputs[0];
    EXPECT_EQ(2, record.kind);
    EXPECT_EQ(id, record.id);
    EXPECT_EQ(0, record.component);
    EXPECT_EQ(0, record.mode);
    EXPECT_FLOAT_EQ(4.0f, record.values[0]);
    EXPECT_FLOAT_EQ(5.0f, record.values[1]);
    EXPECT_FLOAT_EQ(6.0f, record.values[2]);
    EXPECT_FLOAT_EQ(2.0f, record.values[3]);
    EXPECT_EQ((std::vector<float>{2, 4, 6}), vertexOf(id, 2)) << "the vertex stays";

    // Without a cluster handler the link moves the vertex itself.
    engine().Link_UpdateManual(link);
    EXPECT_EQ((std::vector<float>{4, 5, 6}), vertexOf(id, 2, 0));
    engine().Link_Remove(link);
}

TEST_F(Geometry, ColoursByVertexNumberLayerOrWholeNode)
{
    const int id = build(GL_POINTS, 5);
    engine().Node_SetColor(id, 1.0f, 0.0f, 0.0f, "3", 0, 0);
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1}), colourOf(id, 3));
    EXPECT_EQ((std::vector<float>{1, 1, 1, 1}), colourOf(id, 2)) << "filled with the material's diffuse colour";

    // A misspelt layer name matches no vertex, not the last one (vertex 4 is green and translucent).
    engine().OTF_SetVertexColor(id, 4, 0.0f, 1.0f, 0.0f, 0.5f);
    float out[4] = {9, 9, 9, 9}; // the facade's getter writes four values
    primitiveOf(id).GetColor(out, "nolayer", 0, 0);
    EXPECT_EQ((std::vector<float>{9, 9, 9}), std::vector<float>(out, out + 3));
    EXPECT_FLOAT_EQ(1.0f, engine().Node_GetAlpha(id, "nolayer", 0));
    engine().Node_GetColor(id, out, "3", 0, 0);
    EXPECT_EQ((std::vector<float>{1, 0, 0}), std::vector<float>(out, out + 3));

    engine().Node_SetColor(id, 0.0f, 0.0f, 1.0f, "", 0, 0);
    for (int i = 0; i < 5; ++i) // only red, green and blue change
        EXPECT_EQ((std::vector<float>{0, 0, 1, i == 4 ? 0.5f : 1.0f}), colourOf(id, i)) << i;
    engine().Node_SetAlpha(id, 0.25f, "1", 0);
    EXPECT_FLOAT_EQ(0.25f, engine().Node_GetAlpha(id, "1", 0));
    EXPECT_FLOAT_EQ(1.0f, engine().Node_GetAlpha(id, "0", 0));
}

TEST_F(Geometry, LayersBuildOnTheirOwnThread)
{
    engine().OTF_StartLayer(GL_POINTS, nullptr);
    engine().OTF_Vertex(1, 1, 1);
    int other = 0;
    std::thread([&] { other = engine().OTF_EndLayer(0, -1); }).join();
    EXPECT_EQ(-1, other);
    const int id = engine().OTF_EndLayer(0, -1);
    _added.push_back(id);
    EXPECT_EQ(1, engine().OTF_GetVertexCount(id));
}

} // namespace
