#pragma once
// quv::EventHandler: the receiver interface of the event hub and of object
// event targets. Counted; the hub's lists hold a reference to each handler.
// Slot order (destructor, handleWindowMessage, handleEvent) is part of the
// plug-in interface.

#include "core/Event.h"
#include "core/Referenced.h"
#include "core/WindowMessage.h"

namespace quv {

class EventHandler : public Referenced
{
public:
    // A native window message this handler subscribed to; most handlers leave it empty.
    virtual void handleWindowMessage(WindowMessage& message) = 0;
    // An event delivered to this handler.
    virtual void handleEvent(const Event& event) = 0;
};

} // namespace quv
