#include "core/Quv.h"

#include "core/FiniteArguments.h"
#include "core/QuvEngineState.h"
#include "core/QuvFuncUpdater.h"
#include "core/QuvOptions.h"
#include "core/QuvWindowMessageRegistry.h"
#include "anim/QuvAvatar.h"
#include "events/QuvEventManager.h"
#include "events/QuvMailboxHandler.h"
#include "events/QuvNetworkHandler.h"
#include "events/QuvTimer.h"

// The mailbox and network poll runs as one task for both; made once.
void Quv::ensureNetworkTask()
{
    QuvFuncUpdater::ensureTask(*this, engineState().networkTask, &Quv::Network_Update, -30);
}

void Quv::Event_Register(int event, quv::EventHandler* handler, int priority)
{
    if (!handler)
        return;
    QuvEngineState& s = engineState();
    QuvEventManager::get().addHandler(event, handler, priority);
    switch (event)
    {
    case MAIL_EVENT:
        if (!s.mailboxHandler)
        {
            osg::ref_ptr<QuvMailboxHandler> mailbox = new QuvMailboxHandler;
            if (!mailbox->createInbox())
                return; // the next registration tries again
            s.mailboxHandler = mailbox;
        }
        ensureNetworkTask();
        break;
    case NETWORK_EVENT:
        if (!s.networkHandler)
        {
            s.networkHandler = new QuvNetworkHandler(s.options->getInt("quv.network.buffer_size", 65536));
            for (int port : s.listenPorts)
                s.networkHandler->listenPort(port);
            s.listenPorts.clear();
        }
        ensureNetworkTask();
        break;
    case ANIMATION_END_EVENT:
    case ANIMATION_DELAY_OUT_EVENT:
        QuvAvatar::enableAnimationEvents(true);
        break;
    default:
        break;
    }
}

void Quv::Event_Unregister(int event, quv::EventHandler* handler)
{
    if (handler)
        QuvEventManager::get().removeHandler(event, handler);
}

void Quv::Event_Unregister(quv::EventHandler* handler)
{
    if (!handler)
        return;
    QuvEventManager::get().removeHandler(handler);
    QuvWindowMessageRegistry::get().removeHandler(handler);
    if (engineState().timer)
        engineState().timer->killTimers(handler);
}

int Quv::Event_GetID(const char* name) { return QuvEventManager::get().getEventID(name ? name : ""); }

const char* Quv::Event_GetName(int event) { return QuvEventManager::get().getEventName(event); }

unsigned Quv::Event_GetRegistered(int event) { return QuvEventManager::get().numRegistered(event); }

void Quv::Event_Trigger(const quv::Event& event) { QuvEventManager::get().sendEvent(event); }

void Quv::Event_Post(quv::Event* event) { QuvEventManager::get().postEvent(event); }

void Quv::Event_AddWindowMessage(quv::EventHandler* handler, unsigned message)
{
    QuvWindowMessageRegistry::get().addHandler(message, handler);
}

void Quv::Event_RemoveWindowMessage(quv::EventHandler* handler, unsigned message)
{
    QuvWindowMessageRegistry::get().removeHandler(message, handler);
}

void Quv::Event_ClearWindowMessage(quv::EventHandler* handler)
{
    QuvWindowMessageRegistry::get().removeHandler(handler);
}

void Quv::Event_StartTimer(quv::EventHandler* handler, int id, double interval, int repeat)
{
    // A NaN due time would never come round and hold up every timer behind it.
    if (!quv::acceptFinite("Event_StartTimer", {interval}))
        return;
    engineState().timer->startTimer(interval, handler, id, repeat);
}

void Quv::Event_KillTimer(quv::EventHandler* handler, int id) { engineState().timer->killTimer(handler, id); }

void Quv::Event_KillTimer(quv::EventHandler* handler) { engineState().timer->killTimers(handler); }

void Quv::Event_PauseTimer(quv::EventHandler* handler, bool pause) { engineState().timer->pauseTimers(handler, pause); }
