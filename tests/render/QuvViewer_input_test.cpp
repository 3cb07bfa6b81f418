// How the viewer and the render surface set up the one input handler.

#include "core/EventKinds.h"
#include "events/QuvInputHandler.h"
#include "render/QuvViewer.h"
#include "render/producer/RenderSurface.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderSurfaceInput, MakesOneEnabledHandler)
{
    osg::ref_ptr<Producer::RenderSurface> surface = new Producer::RenderSurface;
    QuvInputHandler* input = surface->getInputHandler();
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(input, surface->getInputHandler());
    EXPECT_TRUE(input->isEnabled());
    EXPECT_FALSE(input->isClosed());
    EXPECT_EQ(1, input->getWidth());
    EXPECT_EQ(1, input->getHeight());
}

TEST(ViewerInput, ConstructionStopsQueueingUntilTheRenderLoop)
{
    osg::ref_ptr<QuvViewer> viewer = new QuvViewer;
    QuvInputHandler* input = viewer->getRenderSurface()->getInputHandler();
    EXPECT_FALSE(input->isEnabled());
    viewer->beginRenderLoop();
    EXPECT_TRUE(input->isEnabled());
}

TEST(ViewerInput, ClosingTheWindowSetsTheViewersDoneFlag)
{
    osg::ref_ptr<QuvViewer> viewer = new QuvViewer;
    QuvInputHandler* input = viewer->getRenderSurface()->getInputHandler();
    EXPECT_FALSE(viewer->getDone());
    input->setWindowClosed();
    EXPECT_TRUE(viewer->getDone());
    EXPECT_TRUE(input->isClosed());
}

TEST(ViewerInput, BeginRenderLoopDropsWhatWasQueuedBefore)
{
    osg::ref_ptr<QuvViewer> viewer = new QuvViewer;
    QuvInputHandler* input = viewer->getRenderSurface()->getInputHandler();
    bool deleted = false;
    struct Probe : quv::Event
    {
        explicit Probe(bool* flag) : quv::Event(KEYDOWN_EVENT), deleted(flag) {}
        ~Probe() override { *deleted = true; }
        bool* deleted;
    };
    input->queueEvent(new Probe(&deleted));
    viewer->beginRenderLoop();
    EXPECT_TRUE(deleted);
}

TEST(ViewerInput, SurfaceOutlivingTheViewerForgetsTheDoneFlag)
{
    osg::ref_ptr<Producer::RenderSurface> surface;
    {
        osg::ref_ptr<QuvViewer> viewer = new QuvViewer;
        surface = viewer->getRenderSurface();
    }
    surface->getInputHandler()->setWindowClosed(); // must not write into the destroyed viewer
    EXPECT_TRUE(surface->getInputHandler()->isClosed());
}

} // namespace
