#pragma once
// QuvFuncUpdater: a standing UPDATE_EVENT task that calls one facade member on
// the engine with the event. Other events and window messages are ignored.

#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"

class QuvFuncUpdater : public quv::EventHandler
{
public:
    using Member = void (Quv::*)(const quv::Event&);

    explicit QuvFuncUpdater(Member member) : _member(member) {}

    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id != UPDATE_EVENT)
            return;
        if (Quv* engine = Quv::instance(false))
            (engine->*_member)(event);
    }

private:
    Member _member;
};
