#pragma once
// The bridge's process-wide values for one run of QuvPython::Main. All are
// touched from the main thread only, except where a member says otherwise.

#include "bridge/CommandRecord.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class Quv;

namespace QuvPython {

// A dispatcher: hands a record to its command's handler (Part of the table).
using Dispatcher = PyObject* (*)(const QuvCommandRecord& record);

struct BridgeState
{
    // The arguments given to Main (UTF-8); argv[0] is the script as given.
    std::vector<std::string> argv;
    unsigned flags = 0;
    std::string fullScriptPath; // absolute path of the script
    std::string scriptFileName; // file name with extension, no directory
    std::string title;          // file name without extension
    std::string stageFileName;  // title + ".quv"
    std::string publishPath;
    unsigned long loadingWindow = 0;
    unsigned long parentWindow = 0;
    int themeChangeEventId = -1;
    int callFunctionEventId = -1;
    // When true the frame step keeps the interpreter lock while drawing.
    bool drawHoldsLock = true;
    // The first exit code of a SystemExit printed while the engine ran, if any.
    bool printedExit = false;
    int printedExitCode = 0;
    // Set just after the interpreter started, cleared just before it is
    // finalised; read from any thread.
    std::atomic<bool> interpreterRunning{false};
};

// The one state of the process.
BridgeState& bridge();

// The engine of this run, or null before Main made it and once Cleanup starts
// destroying it; any thread, without a lock.
Quv* engine();
// Takes the engine for this run (Quv::instance(false)); null when none can be had.
Quv* createEngine();
// Destroys the engine; QuitLoop waits while this runs.
void destroyEngine();
// Quv::Quit on the engine when it exists; any thread.
void quitEngine();
// The engine for the command handlers, which run only while it exists (the
// interpreter ends before the engine does).
Quv& quv();

} // namespace QuvPython
