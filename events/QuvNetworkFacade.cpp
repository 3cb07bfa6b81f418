#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"

// Stand-in: the mailbox and the network receivers are not built yet, so there is nothing to poll.
void Quv::Network_Update(const quv::Event&) {}

// Stand-in: network senders are not built yet; the sender only leaves its table.
bool Quv::Network_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().networkSenders, id); }

// Stand-in: mailboxes are not built yet; the mailbox only leaves its table.
bool Quv::Mail_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().mailboxes, id); }
