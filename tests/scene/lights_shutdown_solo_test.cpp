// Destroying the engine clears the light handler, which outlives it: groups
// and waiting lights are gone, the active group stays, and a light that
// someone still holds can die afterwards.

#include "scene/QuvLight.h"
#include "scene/QuvLightHandler.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/scene/LoaderTestSupport.h"

#include <gtest/gtest.h>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

bool observed(const osg::Referenced& object)
{
    const osg::ObserverSet* observers = object.getObserverSet();
    return observers && !observers->getObservers().empty();
}

TEST(LightShutdown, DestroyingTheEngineEmptiesTheGroupsAndKeepsTheActiveGroup)
{
    Quv& engine = quvtest::InstallationEnvironment::engine();
    QuvLightHandler& handler = QuvLightHandler::instance();
    osg::ref_ptr<QuvLight> held = new QuvLight(0, static_cast<QuvScene*>(nullptr));
    EXPECT_EQ(1, held->GetNumber());
    osg::ref_ptr<osg::Group> model = quvtest::lampModel();
    osg::ref_ptr<osg::LightSource> lamp = dynamic_cast<osg::LightSource*>(model->getChild(1));
    ASSERT_NE(nullptr, handler.lightForSource(lamp.get()));
    ASSERT_TRUE(observed(*lamp));
    engine.Light_SetActiveGroup(3);

    Quv::instance(true);
    EXPECT_EQ(3, handler.getActiveGroup());
    // Group 0 is empty again: its first number is free.
    EXPECT_EQ(1, handler.allocateLightNumber(0));
    EXPECT_FALSE(observed(*lamp));
    held = nullptr;
    EXPECT_EQ(1, handler.allocateLightNumber(0));
}

} // namespace
