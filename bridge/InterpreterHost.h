#pragma once
// The embedded interpreter: its start for one run (configuration, sys.argv,
// the module _quvcore, sys.path, the script-side modules), running a script
// file or text with SystemExit turned into an exit code, the one printer of
// script errors, and the profiler bracket around script code.
//
// Everything here runs on the main thread with the interpreter lock held,
// except where a member says otherwise.

#include "bridge/PythonApi.h"

#include <string>

namespace QuvPython {

// Results of RunScriptFile and RunString.
enum RunResult
{
    RUN_FINISHED = 0,
    RUN_ERROR = 1,       // the error was printed
    RUN_SYSTEM_EXIT = 2, // exitCode holds the SystemExit's code
};

// Starts the interpreter with Main's flags and arguments, imports quv,
// quvmat and quvact and binds them in __main__; false (error printed) when
// the interpreter cannot start or an import fails.
bool InitPython(unsigned flags);
// Finalises the interpreter (the yield implementation must be gone already).
void FinalizePython();
// Closes the interpreter to the engine without finalising it, while the
// calling thread keeps the interpreter lock for good (directors that would
// not end are left stopped).
void AbandonPython();

// Runs a script file in the dictionary (null: __main__'s): compiled files
// (.pyc/.pyo, any case) after their 16-byte header, source compiled with the
// path as its file name. The path reaches the interpreter only as an object.
int RunScriptFile(const std::string& path, int& exitCode, PyObject* dictionary = nullptr);
// Runs text as a file in the dictionary (null: __main__'s).
int RunString(const char* text, int& exitCode, PyObject* dictionary = nullptr);
// Runs text as one interactive statement (singleStatement) or evaluates it
// as an expression; errors are printed; the result, or null.
PyObject* EvalString(const char* text, bool singleStatement, PyObject* dictionary = nullptr);
// The exit code of the pending SystemExit, which it clears: 0 for None, the
// integer itself, else 1 after printing the value and "\n" to stderr.
int SystemExitCode();
// Prints the pending script error. A SystemExit is not allowed to end the
// process here: its code becomes the run's exit code (the first one wins)
// and the render loop is asked to end.
void PrintError();
// Writes sys.stdout's pending output and C stdio's.
void FlushOutput();

// Enables the interpreter's thread support once.
void InitThreads();
// Whether InitThreads ran.
bool ThreadsInitialized();

// The profiler bracket; each does nothing off the engine's main thread.
void ProfileScriptEnter();
void ProfileScriptLeave();
void ProfileScriptPause();
void ProfileScriptResume();
// Reports the script memory figure once per frame while profiling.
void SampleScriptMemory();

} // namespace QuvPython
