// The node, scene and custom-node facade: the defaults for ids that name
// nothing, and the members that do more than forward.

#include "effects/textures/QuvTexture.h"
#include "effects/textures/QuvUniform.h"
#include "render/QuvScene.h"
#include "scene/QuvCustomChild.h"
#include "scene/QuvNodeStats.h"
#include "tests/scene/SceneEngine.h"

#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace {

using quvtest::context;
using quvtest::engine;

// A model node that records what the facade hands it.
class ProbeNode : public QuvChild
{
public:
    void SetTexture(QuvTexture* texture, const char* name, int unit, int, const char*, int) override
    {
        textureCalls.push_back(texture);
        lastName = name ? name : "";
        lastUnit = unit;
    }
    void SetUniform(QuvUniform* uniform, const char*, int) override { uniforms.push_back(uniform); }
    void AddRenderToWindow(int windowId) override { windows.push_back(windowId); }
    void AddRenderToRenderNode(int renderNodeId) override { renderNodes.push_back(renderNodeId); }

    std::vector<QuvTexture*> textureCalls;
    std::string lastName;
    int lastUnit = -1;
    std::vector<osg::ref_ptr<QuvUniform>> uniforms;
    std::vector<int> windows;
    std::vector<int> renderNodes;
};

struct Probe
{
    Probe() : node(new ProbeNode) { id = engine().AddNode(node.get(), 0, -1); }
    osg::ref_ptr<ProbeNode> node;
    int id;
};

constexpr float kUnset = 42.0f;

struct ArrayCase
{
    const char* member;
    std::function<void(int, float*)> call;
    std::vector<float> expected;
};

TEST(NodeFacadeDefaults, ArrayGettersWriteNeutralValuesForIdsThatNameNothing)
{
    Quv& q = engine();
    const std::vector<ArrayCase> cases = {
        {"GetTranslation", [&](int id, float* o) { q.Node_GetTranslation(id, o, 0); }, {0, 0, 0}},
        {"GetEuler", [&](int id, float* o) { q.Node_GetEuler(id, o, 0); }, {0, 0, 0}},
        {"GetCenter", [&](int id, float* o) { q.Node_GetCenter(id, o, 0); }, {0, 0, 0}},
        {"GetVelocity", [&](int id, float* o) { q.Node_GetVelocity(id, o, 0); }, {0, 0, 0}},
        {"GetAngluarVelocity", [&](int id, float* o) { q.Node_GetAngluarVelocity(id, o, 0); }, {0, 0, 0}},
        {"GetShapePosition", [&](int id, float* o) { q.Node_GetShapePosition(id, 0, o); }, {0, 0, 0}},
        {"GetScale", [&](int id, float* o) { q.Node_GetScale(id, o, 0); }, {1, 1, 1}},
        {"GetQuat", [&](int id, float* o) { q.Node_GetQuat(id, o, 0); }, {0, 0, 0, 1}},
        {"GetShapeRotation", [&](int id, float* o) { q.Node_GetShapeRotation(id, 0, o); }, {0, 0, 0, 1}},
        {"GetColor", [&](int id, float* o) { q.Node_GetColor(id, o, nullptr, 0, 0); }, {0, 0, 0, 1}},
        {"GetAxisAngle", [&](int id, float* o) { q.Node_GetAxisAngle(id, o, 0); }, {0, 1, 0, 0}},
        {"GetLookVector", [&](int id, float* o) { q.Node_GetLookVector(id, o, 0); }, {0, 0, 1, 0, 1, 0}},
        {"GetMatrix",
         [&](int id, float* o) { q.Node_GetMatrix(id, o, 0, nullptr); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"GetBoundingBox", [&](int id, float* o) { q.Node_GetBoundingBox(id, o, 0, nullptr, 0); }, {0, 0, 0, 0, 0, 0}},
        {"GetBoundingSphere", [&](int id, float* o) { q.Node_GetBoundingSphere(id, o, 0, nullptr, 0); }, {0, 0, 0, 0}},
        {"GetBoxAnchor", [&](int id, float* o) { q.Node_GetBoxAnchor(id, o); }, {0, 0, 0, 0}},
        {"GetBoxOffset", [&](int id, float* o) { q.Node_GetBoxOffset(id, o); }, {0, 0, 0, 0}},
        {"GetBoxPivot", [&](int id, float* o) { q.Node_GetBoxPivot(id, o); }, {0, 0}},
    };
    for (int id : {9999, -1})
        for (const ArrayCase& c : cases)
        {
            std::vector<float> out(c.expected.size() + 1, kUnset);
            c.call(id, out.data());
            std::vector<float> expected = c.expected;
            expected.push_back(kUnset); // nothing written past the array
            EXPECT_EQ(expected, out) << c.member << " of " << id;
        }
}

TEST(NodeFacadeDefaults, ScalarGettersAnswerTheFamilyDefaults)
{
    Quv& q = engine();
    for (int id : {9999, -1})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(nullptr, q.Node_Get(id));
        EXPECT_EQ(-1, q.Node_GetType(id));
        EXPECT_EQ(-1, q.Node_GetShapeType(id, 0));
        EXPECT_EQ(-1, q.CustomNode_GetPluginID(id));
        EXPECT_FLOAT_EQ(1.0f, q.Node_GetAlpha(id, nullptr, 0));
        EXPECT_FLOAT_EQ(0.0f, q.Node_GetShapeMaterial(id, 0, 0));
        EXPECT_FALSE(q.Node_GetVisible(id, nullptr, 0));
        EXPECT_FALSE(q.Node_Save(id, "never.osgt"));
        EXPECT_EQ(0, q.Node_GetBillboard(id));
        EXPECT_EQ(0, q.Node_GetAutoScale(id));
        EXPECT_EQ(0, q.Node_GetReferenceFrame(id));
        EXPECT_EQ(0u, q.Node_GetBoxTransform(id));
        EXPECT_EQ(0u, q.Node_GetNodeMask(id, nullptr, 0));
        EXPECT_EQ(0, q.Node_GetOpMode(id));
        EXPECT_EQ(0, q.Node_GetAsyncStatus(id));
        EXPECT_EQ(nullptr, q.Node_GetFilename(id));
        EXPECT_EQ(nullptr, q.Node_GetText(id));
        EXPECT_EQ(nullptr, q.Node_GetFont(id));
        EXPECT_EQ(0, q.Node_GetTexQuadDisplayMode(id, nullptr, 0));
        EXPECT_FLOAT_EQ(0.0f, q.Node_GetAnimationDuration(id, nullptr, 0));
        EXPECT_EQ(0, q.Node_GetProperty(id, "size", nullptr, 0));
        EXPECT_EQ(nullptr, q.Scene_Get(id));
        EXPECT_FALSE(q.Node_IsChild(id, id));
    }
}

TEST(NodeFacadeDefaults, ListMapAndStatisticsOutputsAreLeftUntouched)
{
    Quv& q = engine();
    for (int id : {9999, -1})
    {
        std::list<std::string> names{"kept"}, descriptions{"kept"}, animations{"kept"};
        std::map<std::string, std::list<std::string>> map{{"kept", {"kept"}}};
        std::list<int> shapes{5}, nodes{5};
        QuvNodeStats stats;
        stats.vertices = 3;
        stats.textures = 4;
        q.Node_GetNodeNames(id, nullptr, 0xffu, names, 4);
        q.Node_GetDescriptionList(id, nullptr, descriptions, 4);
        q.Node_GetDescriptionMap(id, nullptr, map, 4);
        q.Node_GetAnimationNames(id, animations, nullptr, 4);
        q.Node_GetPhysicsShapes(id, shapes);
        q.Node_GetStats(id, stats, nullptr, 4);
        q.Scene_GetStats(id, stats);
        q.Scene_GetNodeList(id, -1, nodes, true);
        EXPECT_EQ(std::list<std::string>{"kept"}, names);
        EXPECT_EQ(std::list<std::string>{"kept"}, descriptions);
        EXPECT_EQ(std::list<std::string>{"kept"}, animations);
        EXPECT_EQ(1u, map.size());
        EXPECT_EQ(std::list<int>{5}, shapes);
        EXPECT_EQ(std::list<int>{5}, nodes);
        EXPECT_EQ(3u, stats.vertices);
        EXPECT_EQ(4u, stats.textures);
        EXPECT_EQ(0u, stats.nodes);
    }
}

TEST(NodeFacade, TextureSourceKindThreeHandsTheNodeNoTexture)
{
    Probe probe;
    engine().Node_SetTexture(probe.id, 9999, "part", 2, 0, nullptr, 3, 4);
    ASSERT_EQ(1u, probe.node->textureCalls.size());
    EXPECT_EQ(nullptr, probe.node->textureCalls[0]);
    EXPECT_EQ("part", probe.node->lastName);
    EXPECT_EQ(2, probe.node->lastUnit);

    engine().Node_SetTexture(probe.id, 9999, "part", 2, 0, nullptr, 0, 4);
    engine().Node_SetTexture(probe.id, 0, "part", 2, 0, nullptr, 1, 4);
    EXPECT_EQ(1u, probe.node->textureCalls.size());

    osg::ref_ptr<QuvTexture> texture = new QuvTexture;
    texture->SetTexture(new osg::Texture2D);
    const int textureId = context().textures.addObject(texture.get());
    EXPECT_EQ(texture.get(), engine().Tex_Get(textureId, 0));
    EXPECT_EQ(nullptr, engine().Tex_Get(textureId, 1));
    engine().Node_SetTexture(probe.id, textureId, "part", 2, 0, nullptr, 0, 4);
    ASSERT_EQ(2u, probe.node->textureCalls.size());
    EXPECT_EQ(texture.get(), probe.node->textureCalls[1]);
}

TEST(NodeFacade, UniformSettersMakeAnUnnumberedUniform)
{
    Probe probe;
    const int uniformsBefore = context().uniforms.size();
    const float values[3] = {1.0f, 2.0f, 3.0f};
    engine().Node_SetUniformFloat(probe.id, "tint", 11, values, nullptr, 4);
    const bool flags[2] = {true, false};
    engine().Node_SetUniformBool(probe.id, "switches", 2, flags, nullptr, 4);
    ASSERT_EQ(2u, probe.node->uniforms.size());
    EXPECT_EQ(uniformsBefore, context().uniforms.size());

    osg::Uniform* tint = probe.node->uniforms[0]->getUniform();
    EXPECT_EQ("tint", tint->getName());
    EXPECT_EQ(osg::Uniform::FLOAT_VEC3, tint->getType());
    osg::Vec3 read;
    ASSERT_TRUE(tint->get(read));
    EXPECT_EQ(osg::Vec3(1.0f, 2.0f, 3.0f), read);
    EXPECT_EQ(-1, probe.node->uniforms[0]->GetID());

    osg::Uniform* switches = probe.node->uniforms[1]->getUniform();
    bool first = false, second = true;
    ASSERT_TRUE(switches->get(first, second));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    engine().Node_SetUniformInt(9999, "never", 5, nullptr, nullptr, 4);
    EXPECT_EQ(2u, probe.node->uniforms.size());
}

TEST(NodeFacade, RenderTargetsMustNameAWindowOrARenderNode)
{
    Probe probe;
    const int model = quvtest::addModel(new osg::Group);
    engine().Node_AddRenderToWindow(probe.id, 9999);
    engine().Node_AddRenderToWindow(probe.id, 0);
    engine().Node_AddRenderToRenderNode(probe.id, model);
    engine().Node_AddRenderToRenderNode(probe.id, 9999);
    EXPECT_EQ(std::vector<int>{0}, probe.node->windows);
    EXPECT_TRUE(probe.node->renderNodes.empty());
}

TEST(SceneFacade, PhysicsModeNeverReachesTheSceneAndUnknownScenesDoNothing)
{
    Quv& q = engine();
    const int id = q.AddScene();
    QuvScene* scene = q.Scene_Get(id);
    ASSERT_NE(nullptr, scene);
    const unsigned children = scene->GetSceneRoot()->getNumChildren();
    // A screen-layer mode that reached the scene would make its screen layer.
    q.Scene_SetMode(id, -7, true, 4, -3);
    q.Scene_SetMode(9999, 3, true, 4, -3);
    q.Scene_SetVisible(9999, 0, -1);
    q.Scene_Hint(9999, 1);
    q.Scene_SetFog(9999, 1, 0.0f, 1.0f, 0.5f);
    q.Scene_SetFogColor(9999, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(children, scene->GetSceneRoot()->getNumChildren());
    EXPECT_EQ(nullptr, scene->GetScreenRoot());
}

} // namespace
