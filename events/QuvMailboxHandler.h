#pragma once
// QuvMailboxHandler: the local mailbox that MAIL_EVENT handlers listen to.
// Stand-in: the mailbox is not built yet; the inbox cannot be created.

#include "core/Referenced.h"

#include <osg/Notify>

class QuvMailboxHandler : public quv::Referenced
{
public:
    // Creates the local inbox once; false (with the error line) when it cannot.
    bool createInbox()
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to create inbox" << std::endl;
        return false;
    }
};
