#pragma once
// QuvFuncUpdater: a standing UPDATE_EVENT task that calls one facade member on
// the engine with the event. Other events and window messages are ignored.

#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"

#include <osg/ref_ptr>

class QuvFuncUpdater : public quv::EventHandler
{
public:
    using Member = void (Quv::*)(const quv::Event&);

    explicit QuvFuncUpdater(Member member) : _member(member) {}

    // Puts an updater of the member into the slot and registers it on
    // UPDATE_EVENT at the priority, once: nothing while the slot holds one.
    static void ensureTask(Quv& engine, osg::ref_ptr<quv::EventHandler>& slot, Member member, int priority)
    {
        if (slot)
            return;
        slot = new QuvFuncUpdater(member);
        engine.AddTask(UPDATE_EVENT, slot.get(), priority);
    }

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
