#pragma once
// The simulated headset runtime as the extension's tests use it: the runtime
// variable names the simulator's library (the instance this program links),
// the simulator starts from its defaults, and the extension's runtime is
// started and, at the end, shut down.

#include "extensions/openvr/vr_calls.h"
#include "standins/vrsim/vrsim.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quvtest {

class SimulatedRuntime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vrsim_reset();
        quvvr::EVRInitError error = quvvr::VRInitError_None;
        system = quvvr::VR_Init(&error, quvvr::VRApplication_Scene);
        ASSERT_EQ(error, quvvr::VRInitError_None);
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override { quvvr::VR_Shutdown(); }

    // The runtime's call log since the last clear, one call per line.
    static std::string callLog()
    {
        std::vector<char> text(static_cast<std::size_t>(vrsim_get_call_log(nullptr, 0)) + 1);
        vrsim_get_call_log(text.data(), static_cast<int>(text.size()));
        return text.data();
    }

    ScopedVariable runtimeVariable{"QUV_OPENVR_RUNTIME", QUV_VRSIM_LIBRARY};
    quvvr::IVRSystem* system = nullptr;
};

} // namespace quvtest
