// The engine's shutdown after drawing real models, through the facade, on an
// X server of the program's own. The models' geometry carries buffer objects,
// their quads textures, a GLSL program and a display list; the shutdown must
// let go of them while the context and its GL object sets exist. Were one
// released later, it would write into freed sets (a crash, or a hang on a
// freed mutex) or make the context's sets anew.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvViewer.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <osg/BufferObject>
#include <osg/ContextData>
#include <osg/Texture>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();

TEST(EngineShutdown, TheGLObjectsOfDrawnModelsGoWhileTheirContextExists)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    const std::vector<std::string> models = quvtest::writeModelFiles(folder.path());
    ASSERT_EQ(7u, models.size());

    Quv* engine = Quv::instance(false);
    ASSERT_NE(nullptr, engine);
    ASSERT_TRUE(engine->Init(0));
    for (const std::string& model : models)
        ASSERT_GE(engine->AddChild(0, -1, model.c_str(), 1), 0) << model;
    ASSERT_TRUE(engine->BeginRenderLoop());
    auto frame = [engine] {
        engine->BeginFrame();
        engine->Update();
        engine->Draw();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    // As a script that switches scenes: the models' scene is drawn no more,
    // but its graph still holds the GL objects it was given.
    engine->Window_SetScene(0, engine->AddScene(), 3);
    frame();
    const unsigned contextID = QuvEngineState::get().viewer->getState()->getContextID();
    ASSERT_NE(nullptr, osg::getContextData(contextID));
    EXPECT_GT(osg::get<osg::GLBufferObjectManager>(contextID)->getNumberActiveGLBufferObjects(), 0u);
    EXPECT_GT(osg::get<osg::TextureObjectManager>(contextID)->getNumberActiveTextureObjects(), 0u);

    EXPECT_EQ(nullptr, Quv::instance(true));
    EXPECT_EQ(nullptr, osg::getContextData(contextID)) << "a GL object was released after its context's sets were gone";
}

} // namespace
