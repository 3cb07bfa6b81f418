// A process that ends without shutting the engine down: the engine state,
// made before any render node, lets its render nodes go after the process's
// later statics have gone, and each leaves the render-node registries then.

#include "core/QuvContext.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "render/QuvRenderNode.h"

#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(RenderNodeExitDeathTest, NodesStillHeldAtExitLeaveTheRegistries)
{
    EXPECT_EXIT(
        {
            QuvEngineState& state = QuvEngineState::get();
            // The engine state alone holds the context: exit leaves locals alive.
            auto* context = new QuvContext;
            state.contexts.add(context);
            for (int i = 0; i < 8; ++i)
            {
                osg::ref_ptr<QuvRenderNode> node = new QuvRenderNode;
                osg::ref_ptr<QuvTexture> texture = new QuvTexture;
                texture->SetTexture(new osg::Texture2D);
                node->SetRenderTexture(texture.get(), -1, 0);
                context->nodes.addObject(node.get());
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
