#pragma once
// QuvTimer: the engine's timers, run as the standing UPDATE task at -10.
// Stand-in: timers cannot be started yet, so an update sends nothing.

#include "core/EventHandler.h"

class QuvTimer : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override {}
};
