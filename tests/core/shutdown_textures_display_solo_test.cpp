// The shutdown of an engine that drew a textured quad, on an X server of the
// program's own: the texture's GL object is gone by the time the viewer (and
// with it the graphics context) is deleted.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvViewer.h"
#include "tests/render/WindowPixels.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <osg/Image>
#include <osg/Notify>
#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <string>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();

// Notes whether the texture still had its GL object when the viewer's step began.
class ViewerStepWatch : public osg::NotifyHandler
{
public:
    ViewerStepWatch(osg::Texture2D* texture, unsigned contextID) : _texture(texture), _contextID(contextID) {}
    void notify(osg::NotifySeverity, const char* message) override
    {
        if (std::string(message) == "** DEBUG: Deleting viewer\n")
        {
            seen = true;
            objectLeft = _texture->getTextureObject(_contextID) != nullptr;
        }
    }
    bool seen = false;
    bool objectLeft = true;

private:
    osg::ref_ptr<osg::Texture2D> _texture;
    unsigned _contextID;
};

TEST(EngineShutdown, ADrawnTexturesGLObjectIsReleasedBeforeTheViewerGoes)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    quvtest::TempDir folder;
    quvtest::ChangeDir into(folder.path());
    Quv* engine = Quv::instance(false);
    ASSERT_NE(nullptr, engine);
    ASSERT_TRUE(engine->Init(0));

    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    osg::Geode* quad = quvtest::flatQuad(-1.0f, 0.82f, 1.0f, 2.82f, -5.0f, osg::Vec4(1, 1, 1, 1));
    quad->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get());
    ASSERT_GE(quvtest::addModel(*engine, quad, 0, -1), 0);
    ASSERT_TRUE(engine->BeginRenderLoop());
    for (int i = 0; i < 3; ++i)
    {
        engine->BeginFrame();
        engine->Update();
        engine->Draw();
    }
    const unsigned contextID = QuvEngineState::get().viewer->getState()->getContextID();
    ASSERT_NE(nullptr, texture->getTextureObject(contextID));

    osg::ref_ptr<ViewerStepWatch> watch = new ViewerStepWatch(texture.get(), contextID);
    osg::ref_ptr<osg::NotifyHandler> previous = osg::getNotifyHandler();
    const osg::NotifySeverity level = osg::getNotifyLevel();
    osg::setNotifyLevel(osg::DEBUG_INFO);
    osg::setNotifyHandler(watch.get());
    EXPECT_EQ(nullptr, Quv::instance(true));
    osg::setNotifyHandler(previous.get());
    osg::setNotifyLevel(level);
    EXPECT_TRUE(watch->seen);
    EXPECT_FALSE(watch->objectLeft);
}

} // namespace
