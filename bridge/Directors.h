#pragma once
// Director threads: script functions that run on operating-system threads of
// their own beside the main thread, and the waits they use (signals, frames,
// time). A director runs script code only while it holds the interpreter
// lock, which the main thread releases during engine yields, during its own
// waits and, once a script asked for it, while the engine draws.
//
// At shutdown KillDirectors first asks the directors to end (quit flag), then
// raises DirectorKilled in each, and reports those that still run.

#include "bridge/PythonApi.h"

namespace QuvPython {

// Starts a director running callable(*arguments, **keywords) and returns at
// once; the thread takes its own references. The caller holds the
// interpreter lock. arguments must be a tuple, keywords a dict or null.
void StartDirector(PyObject* callable, PyObject* arguments, PyObject* keywords);

// Number of directors whose function has not returned yet.
int DirectorCount();

// Waits, with the interpreter lock released, for a signal: any signal when
// id is negative, else until a signal equal to id arrives or the directors
// are told to quit. Returns the last signal value. On the main thread, which
// no signal could reach while it waits, it warns and returns the last value
// at once.
int WaitSignal(int id);
// Any thread: sends the value to every director waiting for a signal.
void SendSignal(int id);

// Waits, with the interpreter lock released, until `count` more frames have
// been drawn or the directors are told to quit. On the main thread it warns
// and returns at once.
void WaitFrames(int count);
// The frame step calls this once per frame; any thread.
void SignalFrame();

// Waits, with the interpreter lock released, the given seconds or until the
// directors are told to quit; zero or less only lets other threads run.
void WaitTime(double seconds);

// Main thread, holding the interpreter lock: asks the directors to end, then
// forces them. Returns true when none remains; false after writing the two
// warning lines, in which case the caller must keep the interpreter lock and
// must not finalise the interpreter (a director could still be in the engine).
bool KillDirectors(double timeoutSeconds);

// Whether the directors have been told to quit.
bool DirectorsQuitting();

// Clears the quit flag and the signal state for a new interpreter run.
void ResetDirectors();
// Holding the interpreter lock: releases the script objects of the director
// machinery and forgets the director list (before the interpreter ends).
void ReleaseDirectorObjects();

} // namespace QuvPython
