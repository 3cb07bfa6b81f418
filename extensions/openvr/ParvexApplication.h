#pragma once
// The engine's application interface as the library received it through
// "SetQuvaneApplication"; the library's only way to the engine besides the
// extension interfaces.

namespace quv {
class Application;
}

// The interface handed over, or null before (or without) the call.
quv::Application* parvexApplication();
void setParvexApplication(quv::Application* application);
