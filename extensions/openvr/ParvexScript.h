#pragma once
// The script side of the extension: the classes its script module gains
// (ParvexExtension, ParvexSensor, ParvexHMD, ParvexController, ParvexCamera),
// run in the module "quv" whenever an extension object is made.

// The classes' script text.
extern const char* const kParvexScript;

// Runs the text through quv._runExtensionCode under the interpreter lock;
// nothing without a running interpreter or the module; a script error is printed.
void runEmbeddedScript(const char* text);
