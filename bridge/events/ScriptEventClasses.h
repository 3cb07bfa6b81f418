#pragma once
// The script event classes: records with their own handlers, timers and
// window-message subscriptions, made by command 314.

namespace QuvPython {
// Prepares the table of script event classes when the interpreter starts.
void InitEventClasses();
// Removes every script event class (before the interpreter ends).
void ClearEventClasses();
} // namespace QuvPython
