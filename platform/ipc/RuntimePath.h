#pragma once
// Where the engine's named objects that other processes of the same user
// meet (mailbox inboxes, pipes, shared blocks) live on disk.

#include <string>

namespace quv {
namespace ipc {

// The full path of the object `name` of that kind, in a folder only this
// user can reach: "$XDG_RUNTIME_DIR/quvane/<kind>/<name>", else
// "/tmp/quvane-<uid>/<kind>/<name>". The folders are made (mode 0700) as
// needed; one that exists must be a real folder owned by this user, and is
// closed to others. The name is made safe first (`safeName`). Empty when a
// folder cannot be made or is not this user's own.
std::string runtimePath(const std::string& kind, const std::string& name);

// The user's runtime folder itself: "$XDG_RUNTIME_DIR/quvane", else
// "/tmp/quvane-<uid>", made (mode 0700) when missing. Stricter than
// `runtimePath`: an existing folder that others can reach is refused, not
// mended, because endpoints in it (pipes) may already have been reached.
// Empty when the folder cannot be made, is not a real folder owned by this
// user, or has any group or other access bit.
std::string privateRuntimeFolder();

// The name as a single file name: every byte other than a letter, a digit,
// '_', '-' or '.' becomes '_', and a leading '.' becomes '_' (so no name is
// "." or ".." or hidden); an empty name becomes "_".
std::string safeName(const std::string& name);

// What every shared-memory object's system name begins with: the value of
// $QUV_SHM_PREFIX made safe like a name, empty when it is unset or empty.
// The engine never sets it; test runs do, so that runs beside each other on
// one machine never meet in names that every process of the user shares.
std::string sharedObjectPrefix();

} // namespace ipc
} // namespace quv
