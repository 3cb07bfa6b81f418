#include "core/QuvEngineState.h"

#include "core/QuvOptions.h"
#include "events/QuvClusterHandler.h"
#include "events/QuvMailbox.h"
#include "events/QuvMailboxHandler.h"
#include "events/QuvNetwork.h"
#include "events/QuvNetworkHandler.h"
#include "scene/QuvAsyncLoadManager.h"
#include "events/QuvTimer.h"
#include "events/plugins/ExtensionObjects.h"
#include "events/plugins/QuvHookManager.h"
#include "gui/QuvFrameRate.h"
#include "gui/QuvSplashScreenManager.h"
#include "media/QuvAVIRecorder.h"
#include "render/QuvViewer.h"
#include "render/QuvScreenCaptureManager.h"

#include <memory>

namespace {
std::unique_ptr<QuvEngineState>& slot()
{
    // Lives until the process ends: contexts stay as empty shells after shutdown.
    static std::unique_ptr<QuvEngineState> state;
    return state;
}
} // namespace

QuvEngineState::QuvEngineState() = default;
QuvEngineState::~QuvEngineState() = default;

QuvEngineState& QuvEngineState::get()
{
    auto& state = slot();
    if (!state)
        state.reset(new QuvEngineState);
    return *state;
}

bool QuvEngineState::exists() { return slot() != nullptr; }

std::uint64_t QuvEngineState::clusterMaskNow()
{
    return exists() ? get().clusterMask : ~std::uint64_t(0);
}
