#pragma once
// The steps of QuvPython::Main that the commands reach too: the script's
// names, the graphics start of command 146, the render loop and one frame.

#include <string>

namespace QuvPython {

// Keeps the absolute path and the names of the script (paths split at '/'
// and '\') and makes the script's folder the working directory when it can.
void SetScriptPath(const std::string& path);
// The script's go(): closes the loading window, starts the graphics with the
// mode and loads the stage file; true also when they were already started.
bool InitGraphics(unsigned mode);
// Frames until the engine is done; EndRenderLoop in every case.
void RunRenderLoop();
// One frame: begin, update, cluster step, draw (with the interpreter lock
// released around the draw unless the draw-holds-lock setting is on).
void FrameStep();
// Stops directors, releases script objects and finalises the interpreter;
// nothing when it is not running.
void ShutdownPython();

} // namespace QuvPython
