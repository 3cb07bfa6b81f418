// The node facade's members that put shaders, effects, composers and
// assembly programs from their id tables on a node and take them off again.

#include "effects/core/QuvEffect.h"
#include "effects/core/QuvEffectComposer.h"
#include "effects/textures/QuvShader.h"
#include "tests/scene/SceneEngine.h"

#include <osg/FragmentProgram>
#include <osg/VertexProgram>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using quvtest::context;
using quvtest::engine;

using Attr = osg::StateAttribute;

int addGroupModel()
{
    return quvtest::addModel(new osg::Group);
}

const osg::StateSet* modelState(int id)
{
    return engine().Node_Get(id)->getModel()->getStateSet();
}

struct ApplyCase
{
    const char* what;
    std::function<int()> add;                      // enters an object; its id
    std::function<void(int, int)> apply, unapply;  // (node, object)
    std::function<const Attr*(const osg::StateSet&, int)> placed;
};

// The engine of these tests lives until the process ends, but composers keep
// a process-wide register that static destruction may end first: the
// composers go when each test does.
class NodeStateFacade : public ::testing::Test
{
protected:
    void TearDown() override { context().effectComposers.clear(); }
};

TEST_F(NodeStateFacade, TableObjectsReachTheNodeAndLeaveIt)
{
    const auto shaderAt = [](int id) { return static_cast<QuvShader*>(context().shaders.get(id)); };
    const auto effectAt = [](int id) { return static_cast<QuvEffect*>(context().effects.get(id)); };
    const auto composerAt = [](int id) { return static_cast<QuvEffectComposer*>(context().effectComposers.get(id)); };
    const ApplyCase cases[] = {
        {"shader", [] { return context().shaders.addObject(new QuvShader(0)); },
         [](int n, int o) { engine().Node_ApplyShader(n, o, "", 4); },
         [](int n, int o) { engine().Node_UnapplyShader(n, o, "", 4); },
         [&](const osg::StateSet& ss, int o) -> const Attr* {
             const Attr* program = ss.getAttribute(Attr::PROGRAM);
             return program == shaderAt(o)->getProgram() ? program : nullptr;
         }},
        {"effect",
         [] {
             osg::ref_ptr<quvfx::Effect> effect = new quvfx::Effect;
             effect->typeId = quvfx::Effect::getTypeID("facadeTestEffect", true);
             return context().effects.addObject(new QuvEffect(effect.get()));
         },
         [](int n, int o) { engine().Node_ApplyEffect(n, o, "", 4); },
         [](int n, int o) { engine().Node_UnapplyEffect(n, o, "", 4); },
         [&](const osg::StateSet& ss, int o) -> const Attr* {
             const Attr* attribute = ss.getAttribute(effectAt(o)->getAttribute()->getType());
             return attribute == effectAt(o)->getAttribute() ? attribute : nullptr;
         }},
        {"composer",
         [] { return context().effectComposers.addObject(new QuvEffectComposer(new quvfx::EffectComposer)); },
         [](int n, int o) { engine().Node_ApplyEffectComposer(n, o, "", 4); },
         [](int n, int o) { engine().Node_UnapplyEffectComposer(n, o, "", 4); },
         [&](const osg::StateSet& ss, int o) -> const Attr* {
             const Attr* attribute = ss.getAttribute(static_cast<Attr::Type>(quvfx::EffectComposerAttribute::TYPE));
             return attribute == composerAt(o)->getAttribute() ? attribute : nullptr;
         }},
    };
    for (const ApplyCase& c : cases)
    {
        const int node = addGroupModel();
        const int object = c.add();
        ASSERT_GE(object, 0) << c.what;

        // Unknown ids on either side change nothing.
        c.apply(node, object + 1000);
        c.apply(-1, object);
        EXPECT_EQ(nullptr, modelState(node)) << c.what;

        c.apply(node, object);
        ASSERT_NE(nullptr, modelState(node)) << c.what;
        EXPECT_NE(nullptr, c.placed(*modelState(node), object)) << c.what;
        c.unapply(node, object + 1000);
        EXPECT_NE(nullptr, c.placed(*modelState(node), object)) << c.what;
        c.unapply(node, object);
        EXPECT_EQ(nullptr, c.placed(*modelState(node), object)) << c.what;
    }
}

TEST_F(NodeStateFacade, AssemblyProgramsComeFromTheirTables)
{
    const int node = addGroupModel();
    osg::ref_ptr<osg::VertexProgram> vertex = new osg::VertexProgram;
    osg::ref_ptr<osg::FragmentProgram> fragment = new osg::FragmentProgram;
    const int vertexId = context().vertexPrograms.add(vertex.get());
    const int fragmentId = context().fragmentPrograms.add(fragment.get());

    engine().Node_ApplyVertexProgram(node, vertexId + 1, "", 4);
    EXPECT_EQ(nullptr, modelState(node));
    engine().Node_ApplyVertexProgram(node, vertexId, "", 4);
    engine().Node_ApplyFragmentProgram(node, fragmentId, "", 4);
    ASSERT_NE(nullptr, modelState(node));
    EXPECT_EQ(vertex.get(), modelState(node)->getAttribute(Attr::VERTEXPROGRAM));
    EXPECT_EQ(fragment.get(), modelState(node)->getAttribute(Attr::FRAGMENTPROGRAM));
}

} // namespace
