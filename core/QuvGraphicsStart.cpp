#include "core/Quv.h"

#include "core/EventIds.h"
#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "events/QuvEventManager.h"
#include "render/QuvViewer.h"

// Stand-in: the native window, pixel format, stereo, display mode and the
// "gl." options are not built yet; the surface only takes its rectangle.
bool Quv::Init(unsigned mode)
{
    QuvEngineState& s = QuvEngineState::get();
    if (IsInitialized())
        return true;
    s.initMode = static_cast<int>(mode);
    QuvOptions& options = *s.options;
    Producer::RenderSurface* surface = s.viewer->getRenderSurface();
    surface->setWindowRectangle(options.getInt("quv.window.x", 0), options.getInt("quv.window.y", 0),
                                options.getInt("quv.window.width", 800), options.getInt("quv.window.height", 600));
    if (!s.viewer->realize())
    {
        s.viewer->setDone(true);
        return false;
    }
    surface->getWindowSize(s.lastWindowWidth, s.lastWindowHeight);
    QuvEventManager::get().sendEvent(quv::Event(INIT_EVENT));
    return true;
}

unsigned Quv::GetInitMode() const { return static_cast<unsigned>(QuvEngineState::get().initMode); }
