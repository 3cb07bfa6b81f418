#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "events/QuvMailbox.h"

#include <osg/Notify>

int Quv::AddMailbox(const char* target)
{
    osg::ref_ptr<QuvMailbox> mailbox = new QuvMailbox;
    if (!mailbox->createOutbox(target))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to open mailbox for '" << (target ? target : "") << "'"
                                << std::endl;
        return -1;
    }
    ResourceContext_AddResource(mailbox.get());
    return engineState().mailboxes.addObject(mailbox.get());
}

bool Quv::Mail_Remove(int id) { return quvRemoveFromTable(*this, engineState().mailboxes, id); }

void Quv::Mail_Send(int id, const char* text)
{
    if (QuvMailbox* mailbox = engineState().mailboxes.get(id))
        mailbox->send(text);
}
