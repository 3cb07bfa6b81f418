// The extension object over the simulated runtime: entry, devices, sensors,
// eye textures and the swap hook.

#include "FakeApplication.h"
#include "PythonResults.h"
#include "SimulatedRuntime.h"

#include "extensions/openvr/ParvexApplication.h"
#include "extensions/openvr/ParvexExtension.h"
#include "extensions/openvr/ParvexSwapBufferHook.h"
#include "extensions/openvr/ParvexTracker.h"

#include <osg/Texture2D>

#include <cmath>
#include <limits>

extern "C" quv::Extension* CreateQuvaneExtension(quv::Data& options);
extern "C" void SetQuvaneApplication(quv::Application* application);

namespace {

using quvtest::commandData;
using quvtest::numbersOf;

class ExtensionTest : public quvtest::SimulatedRuntime
{
protected:
    void SetUp() override
    {
        quvtest::ensureInterpreter();
        _lock = PyGILState_Ensure();
        vrsim_reset();
        SetQuvaneApplication(&application);
    }
    void TearDown() override
    {
        SetQuvaneApplication(nullptr);
        PyGILState_Release(_lock);
        SimulatedRuntime::TearDown();
    }

    // An extension made through the export, without script text in this program's interpreter.
    static osg::ref_ptr<quv::Extension> create(quv::Data options = quv::Data())
    {
        ::testing::internal::CaptureStderr();
        osg::ref_ptr<quv::Extension> made = CreateQuvaneExtension(options);
        ::testing::internal::GetCapturedStderr();
        return made;
    }

    static int count(quv::Extension& extension, int command)
    {
        quv::Data data = commandData(command);
        extension.command(data);
        const std::vector<double> numbers = numbersOf(data);
        return numbers.size() == 1 ? static_cast<int>(numbers[0]) : -1;
    }

    // A texture that has a GL object of context 0 without a context.
    static osg::ref_ptr<osg::Texture2D> textureWithObject(unsigned name)
    {
        osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
        texture->setTextureObject(0, new osg::Texture::TextureObject(texture.get(), name, GL_TEXTURE_2D));
        return texture;
    }

    static void setTexture(quv::Extension& extension, osg::Texture* texture, float eye, int command = 1)
    {
        quv::Data data = commandData(command, eye);
        data.setValue("osg_texture", texture);
        extension.modifyTexture(data);
    }

    quvtest::FakeApplication application;

private:
    PyGILState_STATE _lock;
};

TEST_F(ExtensionTest, DevicesBecomeSensorsOnceByClass)
{
    const int classes[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {5, 4}, {6, 9}};
    for (const auto& device : classes)
        vrsim_set_device(device[0], device[1], 1);
    vrsim_set_device(7, 2, 0); // a controller not connected
    osg::ref_ptr<quv::Extension> extension = create();
    EXPECT_EQ(count(*extension, 1), 1);
    EXPECT_EQ(count(*extension, 2), 2);
    EXPECT_EQ(count(*extension, 3), 1);
    EXPECT_EQ(count(*extension, 2), 2);
    auto* parvex = dynamic_cast<ParvexExtension*>(extension.get());
    ASSERT_NE(parvex, nullptr);
    EXPECT_EQ(parvex->sensorOf(2), nullptr);
    EXPECT_EQ(parvex->sensorOf(6), nullptr);
    EXPECT_STREQ(parvex->sensorOf(3)->getName(), "Parvex Controller");

    // The connected controller joins at the next refresh, behind the others.
    vrsim_set_device(7, 2, 1);
    EXPECT_EQ(count(*extension, 2), 3);
    quv::Data unknown = commandData(4);
    extension->command(unknown);
    EXPECT_FALSE(unknown.hasValue("PythonReturnValue"));
}

TEST_F(ExtensionTest, CreateSensorPicksFromTheListsWithoutRefreshing)
{
    vrsim_set_device(0, 1, 1);
    vrsim_set_device(1, 2, 1);
    vrsim_set_device(2, 2, 1);
    osg::ref_ptr<quv::Extension> extension = create();
    quv::Data first = commandData(2, 0);
    EXPECT_EQ(extension->createSensor(first), nullptr) << "no refresh yet";
    ASSERT_EQ(count(*extension, 2), 2);
    auto* parvex = dynamic_cast<ParvexExtension*>(extension.get());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int command;
        float x;
        ParvexTracker* sensor;
    };
    const Case cases[] = {{2, 0, parvex->sensorOf(1)},  {2, 1.9f, parvex->sensorOf(2)}, {2, -1, nullptr},
                          {2, 2, nullptr},              {2, nan, parvex->sensorOf(1)},  {2, 1e20f, nullptr},
                          {2, -1e20f, nullptr},         {1, 0, parvex->sensorOf(0)},    {3, 0, nullptr},
                          {4, 0, nullptr}};
    for (const Case& c : cases)
    {
        quv::Data data = commandData(c.command, c.x);
        EXPECT_EQ(extension->createSensor(data), c.sensor) << c.command << " " << c.x;
    }
}

TEST_F(ExtensionTest, ClusterClientGetsTheStubOnlyForABool)
{
    quv::Data asBool;
    asBool.setValue("cluster_client", true);
    vrsim_clear_call_log();
    osg::ref_ptr<quv::Extension> stub = create(asBool);
    EXPECT_EQ(dynamic_cast<ParvexExtension*>(stub.get()), nullptr);
    EXPECT_STREQ(stub->getName(), "Parvex Extension");
    EXPECT_EQ(stub->GetObjectType(), 20);
    quv::Data data = commandData(1);
    stub->command(data);
    EXPECT_FALSE(data.hasValue("PythonReturnValue"));
    EXPECT_EQ(callLog(), "");

    quv::Data asInt;
    asInt.setValue("cluster_client", 1);
    osg::ref_ptr<quv::Extension> full = create(asInt);
    EXPECT_NE(dynamic_cast<ParvexExtension*>(full.get()), nullptr);
    EXPECT_EQ(full->GetObjectType(), 20);
    EXPECT_EQ(callLog(), "Init\n");
}

TEST_F(ExtensionTest, MissingRuntimeLeavesAnEmptyExtension)
{
    quvtest::ScopedVariable missing("QUV_OPENVR_RUNTIME", "/nonexistent/libnothing.so");
    vrsim_set_device(0, 1, 1);
    ::testing::internal::CaptureStderr();
    osg::ref_ptr<quv::Extension> extension = new ParvexExtension;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "** ERROR: Failed to init Parvex runtime: runtime library not found: /nonexistent/libnothing.so\n");
    for (int command : {1, 2, 3})
        EXPECT_EQ(count(*extension, command), 0);
    quv::Data sensor = commandData(1, 0);
    EXPECT_EQ(extension->createSensor(sensor), nullptr);
    extension->update(quv::Event(13));
}

TEST_F(ExtensionTest, WithoutCompositorPosesArePredictedInTheUpdate)
{
    vrsim_set_device(0, 1, 1);
    vrsim_set_float_property(0, quvvr::Prop_DisplayFrequency_Float, 90.0f);
    vrsim_set_float_property(0, quvvr::Prop_SecondsFromVsyncToPhotons_Float, 0.011f);
    const float moved[12] = {1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6};
    vrsim_set_pose(0, 1, moved);
    osg::ref_ptr<quv::Extension> extension = create();
    ASSERT_EQ(count(*extension, 1), 1);
    extension->update(quv::Event(13));
    EXPECT_NEAR(vrsim_get_prediction_seconds(), 0.011 + 1.0 / 90.0, 1e-6);
    float position[3];
    auto* parvex = dynamic_cast<ParvexExtension*>(extension.get());
    ASSERT_TRUE(parvex->sensorOf(0)->getPosition(position, 0));
    EXPECT_EQ(std::vector<float>(position, position + 3), std::vector<float>({4, 5, -6}));
}

TEST_F(ExtensionTest, TextureCommandsFillTheEyeSlots)
{
    osg::ref_ptr<quv::Extension> extension = create();
    auto* parvex = dynamic_cast<ParvexExtension*>(extension.get());
    osg::ref_ptr<osg::Texture2D> first = new osg::Texture2D, second = new osg::Texture2D, third = new osg::Texture2D;

    // Commands other than 1 neither open the compositor nor keep a texture.
    setTexture(*extension, first.get(), 1, 0);
    setTexture(*extension, first.get(), 1, 2);
    EXPECT_EQ(parvex->compositor(), nullptr);
    EXPECT_EQ(parvex->eyeTexture(0), nullptr);
    EXPECT_TRUE(application.calls.empty());

    const std::pair<float, int> eyes[] = {{1, 0}, {3, 0}, {2, 1}, {0, 0}};
    for (const auto& [x, eye] : eyes)
    {
        setTexture(*extension, third.get(), x);
        EXPECT_EQ(parvex->eyeTexture(eye), third.get()) << x;
    }
    setTexture(*extension, first.get(), 1);
    const int held = first->referenceCount();
    setTexture(*extension, first.get(), 1);
    EXPECT_EQ(first->referenceCount(), held);
    setTexture(*extension, second.get(), 1);
    EXPECT_EQ(first->referenceCount(), held - 1);
    EXPECT_EQ(parvex->eyeTexture(0), second.get());
    quv::Data noTexture = commandData(1, 1);
    extension->modifyTexture(noTexture);
    EXPECT_EQ(parvex->eyeTexture(0), second.get());
    EXPECT_EQ(application.calls, std::vector<std::string>({"add 1"}));
}

// The engine's swap and a hook behind the extension's, each marking the runtime's call log.
class RecordingSwap : public quv::HookAction
{
public:
    int getType() const override { return 1; }
    void execute(void*) override { vrsim_note("swap"); }
};

class RecordingHook : public quv::Hook
{
public:
    void execute(quv::HookAction* action, void* data) override
    {
        vrsim_note("next hook");
        action->execute(data);
    }
};

int recordSwapInterval(int interval)
{
    vrsim_note(("swap interval " + std::to_string(interval)).c_str());
    return 1;
}

// A GL that offers the swap-interval call from its second lookup on.
int swapIntervalLookups = 0;
ParvexSwapBufferHook::SwapInterval offerSwapIntervalOnSecondLookup()
{
    return ++swapIntervalLookups >= 2 ? &recordSwapInterval : nullptr;
}

TEST_F(ExtensionTest, SwapSubmitsBothEyesThenSwapsThenReadsPoses)
{
    osg::ref_ptr<quv::Extension> extension = create();
    auto* parvex = dynamic_cast<ParvexExtension*>(extension.get());
    osg::ref_ptr<osg::Texture2D> left = textureWithObject(11), right = textureWithObject(12);
    setTexture(*extension, left.get(), 1);
    ASSERT_EQ(application.hooks.size(), 1u);
    ParvexSwapBufferHook* hook = parvex->swapHook();
    ASSERT_EQ(application.hooks[0], hook);
    swapIntervalLookups = 0;
    hook->setSwapIntervalLookup(&offerSwapIntervalOnSecondLookup);
    osg::ref_ptr<RecordingSwap> swap = new RecordingSwap;

    // With only the left eye nothing is submitted, and the buffers still
    // swap; the swap-interval call is not there yet.
    vrsim_clear_call_log();
    hook->execute(swap.get(), nullptr);
    EXPECT_EQ(callLog(), "swap\nWaitGetPoses\n");

    setTexture(*extension, right.get(), 2);
    hook->setNext(new RecordingHook);
    vrsim_clear_call_log();
    hook->execute(swap.get(), nullptr);
    EXPECT_EQ(callLog(), "swap interval 0\nSubmit 0\nSubmit 1\nnext hook\nswap\nWaitGetPoses\n");
    EXPECT_EQ(vrsim_get_submit_count(0), 1);
    EXPECT_EQ(vrsim_get_submit_count(1), 1);
    // Once found, the call is kept and not looked up again.
    vrsim_clear_call_log();
    hook->execute(swap.get(), nullptr);
    EXPECT_EQ(callLog(), "swap interval 0\nSubmit 0\nSubmit 1\nnext hook\nswap\nWaitGetPoses\n");
    EXPECT_EQ(swapIntervalLookups, 2);

    // With the hook installed the update reads no poses of its own.
    vrsim_clear_call_log();
    extension->update(quv::Event(13));
    EXPECT_EQ(callLog(), "");
    hook->setNext(nullptr);
    left->setTextureObject(0, nullptr);
    right->setTextureObject(0, nullptr);
}

TEST_F(ExtensionTest, FailingCompositorInstallsNoHookAndIsTriedAgain)
{
    osg::ref_ptr<quv::Extension> extension = create();
    auto* parvex = dynamic_cast<ParvexExtension*>(extension.get());
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
    vrsim_fail_compositor(1);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        ::testing::internal::CaptureStderr();
        setTexture(*extension, texture.get(), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "** ERROR: Failed to init Parvex compositor: compositor unavailable\n");
    }
    EXPECT_EQ(parvex->swapHook(), nullptr);
    EXPECT_TRUE(application.calls.empty());
    vrsim_fail_compositor(0);
    setTexture(*extension, texture.get(), 1);
    EXPECT_NE(parvex->swapHook(), nullptr);
    EXPECT_EQ(application.calls, std::vector<std::string>({"add 1"}));
}

TEST_F(ExtensionTest, DestructionRemovesTheHookAndShutsTheRuntimeDown)
{
    osg::ref_ptr<quv::Extension> extension = create();
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
    setTexture(*extension, texture.get(), 1);
    const int held = texture->referenceCount();
    quv::Hook* hook = application.hooks.at(0);
    vrsim_clear_call_log();
    extension = nullptr;
    EXPECT_EQ(application.calls, std::vector<std::string>({"add 1", "remove 1"}));
    EXPECT_EQ(application.removed.at(0), hook);
    EXPECT_EQ(texture->referenceCount(), held - 1);
    EXPECT_EQ(callLog(), "Shutdown\n");
}

} // namespace
