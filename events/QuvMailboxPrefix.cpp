#include "events/QuvMailboxPrefix.h"

#include "platform/ipc/RuntimePath.h"
#include "platform/net/NetNames.h"

#include <osg/Notify>

namespace quvmailbox {

namespace {

// Found once and kept for the process; main thread only, as every mailbox call.
std::string g_prefix;

} // namespace

bool getLocalMailboxPrefix()
{
    if (!g_prefix.empty())
        return true;
    const std::string name = quv::net::computerName();
    if (name.empty())
    {
        osg::notify(osg::FATAL) << "** ERROR: Could not get computer name" << std::endl;
        return false;
    }
    osg::notify(osg::INFO) << "** INFO: Local mailbox name is '" << name << "'" << std::endl;
    g_prefix = name + "\\";
    return true;
}

const std::string& localMailboxPrefix() { return g_prefix; }

std::string localInboxPath() { return quv::ipc::runtimePath("mailslot", kInboxName); }

} // namespace quvmailbox
