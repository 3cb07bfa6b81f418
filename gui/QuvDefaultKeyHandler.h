#pragma once
// QuvDefaultKeyHandler: the keys every world has without script code (quit,
// help page, fullscreen, draw mode, statistics overlay, camera reset,
// screenshot and video capture, and three messages to other programs).
// Quv::Init registers it for KEYDOWN_EVENT at priority -5 unless the init mode
// has bit 0x1000. It never stops an event, so scripts see the same keys.
// Each key is switched off by its "quv.default_key." option set to 0, read at
// every press. Main thread only.

#include "core/EventHandler.h"

#include <string>

class QuvDefaultKeyHandler : public quv::EventHandler
{
public:
    // The help page name is the main window title followed by ".html"; it and
    // "quvhelp.html" are looked up on the data path once, here.
    explicit QuvDefaultKeyHandler(const std::string& helpPage);

    // The help page name given at construction.
    const std::string& getHelpPage() const { return _helpPage; }
    // The page F1 shows: the help page when it was found, else "quvhelp.html"
    // when that was found, else empty (F1 does nothing).
    std::string pageToShow() const;

    void handleWindowMessage(quv::WindowMessage&) override {}
    // Acts on KEYDOWN_EVENT only, by key and modifier mask (1 Shift, 2 Ctrl,
    // 4 Alt; Ctrl and Alt keys need exactly that mask).
    void handleEvent(const quv::Event& event) override;

    // The file name of a capture taken now: "quvane-YYYYMMDD-HHMMSSmmm" in
    // local time followed by the extension (".bmp", ".avi").
    static std::string captureFileName(const char* extension);

private:
    // Whether the key's option is not 0 (default 1).
    static bool keyEnabled(const char* option);
    // Registers the message name on first use, then broadcasts it with the
    // process id to every client of the X server.
    static void broadcast(unsigned long& messageId, const char* name);
    // The execution path joined with a fresh capture name.
    static std::string capturePath(const char* extension);
    void showHelp();
    void takeScreenshot();
    void toggleVideoCapture();
    void focusMaster();

    std::string _helpPage;
    bool _helpPageFound = false;
    bool _defaultHelpFound = false;
    unsigned long _dockMessage = 0;     // 0 until first needed
    unsigned long _activateMessage = 0; // 0 until first needed
};
