// Hint 0x20 on an X server of the program's own: it compiles with the
// graphics state that Init registers for the main thread, so nothing is
// compiled before Init nor on another thread, and after Init the textures of
// the model have their GL objects before any frame draws them.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvViewer.h"
#include "scene/Hints.h"
#include "tests/render/WindowPixels.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <osg/Image>
#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <thread>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();

osg::Texture2D* textureWithImage()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    return new osg::Texture2D(image.get());
}

TEST(HintCompile, TexturesGetTheirGLObjectsOnlyWithTheMainThreadsState)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    Quv* engine = Quv::instance(false);
    ASSERT_NE(nullptr, engine);

    osg::ref_ptr<osg::Texture2D> onNode = textureWithImage();
    osg::ref_ptr<osg::Texture2D> onDrawable = textureWithImage();
    osg::ref_ptr<osg::Geode> quad = quvtest::flatQuad(-1.0f, 0.82f, 1.0f, 2.82f, -5.0f, osg::Vec4(1, 1, 1, 1));
    quad->getOrCreateStateSet()->setTextureAttributeAndModes(0, onNode.get());
    quad->getDrawable(0)->getOrCreateStateSet()->setTextureAttributeAndModes(1, onDrawable.get());

    applyHint(quad.get(), "", 4, 0x20);
    ASSERT_TRUE(engine->Init(0));
    const unsigned contextID = QuvEngineState::get().viewer->getState()->getContextID();
    EXPECT_EQ(nullptr, onNode->getTextureObject(contextID));
    EXPECT_EQ(nullptr, onDrawable->getTextureObject(contextID));

    std::thread worker([&] { applyHint(quad.get(), "", 4, 0x20); });
    worker.join();
    EXPECT_EQ(nullptr, onNode->getTextureObject(contextID));

    applyHint(quad.get(), "", 4, 0x20);
    EXPECT_NE(nullptr, onNode->getTextureObject(contextID));
    EXPECT_NE(nullptr, onDrawable->getTextureObject(contextID));

    quad = nullptr;
    onNode = nullptr;
    onDrawable = nullptr;
    EXPECT_EQ(nullptr, Quv::instance(true));
}

} // namespace
