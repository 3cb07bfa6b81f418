#pragma once
// QuvSplash: what shows in the main window from engine start until the render
// loop begins. Splash plug-in libraries export "CreateQuvaneSplash" (no
// arguments, a new object derived from this class), so the order of the
// virtual members below is part of the plug-in interface.
//
// The engine calls start and stop on the main thread and run on a thread of
// its own; the only thing the two threads share is the int behind "run",
// which the engine writes with __atomic_store_n: a splash reads it with
// __atomic_load_n and returns from run soon after it becomes 0.

#include "core/Data.h"
#include "core/Referenced.h"

#include <string>
#include <vector>

class QuvSplash : public quv::Referenced
{
public:
    // The splash's name.
    virtual const char* getName() const = 0;
    // Splash thread: runs until the int behind "run" (int*) becomes 0;
    // "window" holds the main window (quv::win::HWND).
    virtual void run(const quv::Data& data) = 0;
    // Main thread, when the splash starts on the window in "window".
    virtual void start(const quv::Data& data) = 0;
    // Main thread, when the splash ends (an empty record), before the engine
    // waits for run to return.
    virtual void stop(const quv::Data& data) = 0;
    // The status lines to show, first line first.
    virtual void setStatus(const std::vector<std::string>& lines) = 0;
};

// The plug-in library's export "CreateQuvaneSplash".
using CreateQuvaneSplashFunction = quv::Referenced* (*)();
