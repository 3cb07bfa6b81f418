#pragma once
// What every mailbox message starts with, and where mailbox messages travel:
// the local prefix (this computer's name and one backslash) and the
// transport's fixed names.

#include <string>

namespace quvmailbox {

// The inbox's name among the user's local objects (the mailslot's name).
constexpr const char* kInboxName = "lorp_mail";
// The UDP port every inbox also listens on for other machines.
constexpr unsigned short kInboxPort = 4951;

// Finds the local prefix once: true at once when it is known; otherwise reads
// the computer name (logging "** INFO: Local mailbox name is '<name>'") or
// logs "** ERROR: Could not get computer name" and returns false, trying
// again at the next call.
bool getLocalMailboxPrefix();
// The local prefix; empty until getLocalMailboxPrefix succeeded.
const std::string& localMailboxPrefix();
// The path of this user's local inbox; empty when its folder cannot be made.
std::string localInboxPath();

} // namespace quvmailbox
