#include "gui/QuvDefaultKeyHandler.h"

#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "events/QuvClusterHandler.h"
#include "gui/KeySymbols.h"
#include "platform/Clock.h"
#include "platform/PathUtils.h"
#include "platform/Thread.h"
#include "platform/x11/ClientBroadcast.h"

#include <osgDB/FileUtils>

#include <cstdio>

namespace {

constexpr int kCtrl = 2, kAlt = 4;
// Sent to the cluster master by a client as a display-activation request.
constexpr int kFocusMasterEvent = 36;

using quv::keysym::kEscape;
constexpr int kF1 = 0xFFBE, kF2 = 0xFFBF, kF3 = 0xFFC0, kF4 = 0xFFC1, kF6 = 0xFFC3, kF8 = 0xFFC5, kF9 = 0xFFC6,
              kF12 = 0xFFC9;

const char* const kDefaultHelpPage = "quvhelp.html";

Quv& engine() { return *Quv::instance(false); }

QuvClusterHandler* clusterHandler() { return QuvEngineState::get().clusterHandler.get(); }

bool onDataPath(const std::string& name) { return !osgDB::findDataFile(name).empty(); }

} // namespace

QuvDefaultKeyHandler::QuvDefaultKeyHandler(const std::string& helpPage)
    : _helpPage(helpPage), _helpPageFound(onDataPath(helpPage)), _defaultHelpFound(onDataPath(kDefaultHelpPage))
{
}

std::string QuvDefaultKeyHandler::pageToShow() const
{
    if (_helpPageFound)
        return _helpPage;
    if (_defaultHelpFound)
        return kDefaultHelpPage;
    return std::string();
}

bool QuvDefaultKeyHandler::keyEnabled(const char* option)
{
    const QuvOptions* options = QuvEngineState::get().options.get();
    return !options || options->getInt(option, 1) != 0;
}

void QuvDefaultKeyHandler::handleEvent(const quv::Event& event)
{
    if (event.id != KEYDOWN_EVENT)
        return;
    const int key = event.getKey();
    const int mask = event.getMask();
    Quv& quv = engine();
    switch (key)
    {
    case kEscape:
        if (keyEnabled("quv.default_key.quit"))
            quv.Quit();
        return;
    case kF1:
        if (keyEnabled("quv.default_key.display_html"))
            showHelp();
        return;
    case kF2:
        if (keyEnabled("quv.default_key.fullscreen"))
            quv.Display_SetFullscreen(-1);
        return;
    case kF3:
        if (keyEnabled("quv.default_key.poly_mode"))
        {
            const int mode = quv.Display_SetDrawMode(-1);
            if (QuvClusterHandler* cluster = clusterHandler())
                cluster->setDrawMode(mode);
        }
        return;
    case kF4:
        if (keyEnabled("quv.default_key.framerate"))
        {
            const int mode = quv.Display_SetFramerate(-1);
            if (QuvClusterHandler* cluster = clusterHandler())
                cluster->setFramerate(mode);
        }
        return;
    case kF6:
        if (mask == kCtrl && keyEnabled("quv.default_key.dock_window"))
            broadcast(_dockMessage, "QUVANE5_MESSAGE_DOCK_SCRIPT_WINDOW");
        return;
    case kF8:
        if (keyEnabled("quv.default_key.camera_reset"))
            quv.Event_ResetViewHandler();
        return;
    case kF9:
        if (mask == kCtrl && keyEnabled("quv.default_key.capture_image"))
            takeScreenshot();
        return;
    case kF12:
        if (mask == kCtrl && keyEnabled("quv.default_key.capture_video"))
            toggleVideoCapture();
        return;
    case 'I':
    case 'i':
        if (mask == kAlt && keyEnabled("quv.default_key.interactive"))
        {
            quv.Display_SetFloat(1);
            broadcast(_activateMessage, "QUVANE5_MESSAGE_ACTIVATE_INTERACTIVE");
        }
        return;
    case 'M':
    case 'm':
        if (mask == kAlt && keyEnabled("quv.default_key.focus_master"))
            focusMaster();
        return;
    default:
        return;
    }
}

void QuvDefaultKeyHandler::showHelp()
{
    const std::string page = pageToShow();
    if (!page.empty())
        engine().Display_ShowHTML(page.c_str(), 7);
}

void QuvDefaultKeyHandler::broadcast(unsigned long& messageId, const char* name)
{
    quv::x11::Display* display = quv::x11::display();
    if (messageId == 0)
        messageId = quv::x11::registerMessage(display, name);
    // Any X client may raise its windows, so letting the receiver take the
    // foreground needs no step here.
    quv::x11::broadcastMessage(display, messageId, static_cast<long>(quv::platform::currentProcessId()), 0);
}

std::string QuvDefaultKeyHandler::captureFileName(const char* extension)
{
    const quv::platform::LocalTime now = quv::platform::localTimeNow();
    char name[64];
    std::snprintf(name, sizeof name, "quvane-%d%02d%02d-%02d%02d%02d%03d%s", now.year, now.month, now.day, now.hour,
                  now.minute, now.second, now.millisecond, extension);
    return name;
}

std::string QuvDefaultKeyHandler::capturePath(const char* extension)
{
    return quv::joinPath(engine().App_GetExecutionPath(), captureFileName(extension));
}

void QuvDefaultKeyHandler::takeScreenshot()
{
    engine().Display_ScreenCaptureToFile(capturePath(".bmp").c_str(), 0);
}

void QuvDefaultKeyHandler::toggleVideoCapture()
{
    Quv& quv = engine();
    if (quv.Display_GetRecording())
        quv.Display_StopRecording();
    else
        quv.Display_StartRecording(capturePath(".avi").c_str());
}

void QuvDefaultKeyHandler::focusMaster()
{
    Quv& quv = engine();
    if (!quv.Cluster_IsClient())
        return;
    // Any X client may raise its windows, so letting the master take the
    // foreground needs no step here.
    quv.Event_Trigger(quv::Event(kFocusMasterEvent));
}
