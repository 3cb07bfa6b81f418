#pragma once
// QuvSplashScreenManager: the splash screen shown while the engine starts and
// loads, with its status lines.
// Stand-in: no splash screen can be shown yet; status changes go nowhere.

#include "core/Referenced.h"

#include <string>

class QuvViewer;

class QuvSplashScreenManager : public quv::Referenced
{
public:
    // Shows the image as the splash screen; false when it cannot be shown.
    bool showImage(const std::string& /*file*/) { return false; }
    // Loads a splash-screen plug-in library; false when it cannot be used.
    bool loadSplashPlugin(const std::string& /*library*/) { return false; }
    // Uses an object as the splash screen; false when it cannot be used.
    bool setSplash(quv::Referenced* /*splash*/) { return false; }
    // Replaces the current status line.
    void setStatus(const std::string& /*text*/) {}
    // Sets the current status line and opens a new empty one after it.
    void pushStatus(const std::string& /*text*/) {}
    // Drops the current line when more than one is open and sets the one below.
    void popStatus(const std::string& /*text*/) {}
    // Opens one level of a nested status block.
    void beginStatusBlock(const std::string& /*text*/) {}
    // Closes one level of the status block.
    void endStatusBlock(const std::string& /*text*/) {}
    // Lets the splash screen follow the viewer's window once it exists.
    void attachWindow(QuvViewer* /*viewer*/) {}
};
