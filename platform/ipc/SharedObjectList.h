#pragma once
// The names of the shared-memory objects that exist on this machine.

#include <string>
#include <vector>

namespace quv {
namespace ipc {

// The names (as given to SharedMemory::open, without `sharedObjectPrefix`)
// of this user's shared-memory objects that start with the prefix; empty when
// none or they cannot be listed.
std::vector<std::string> sharedObjectNames(const std::string& prefix);

} // namespace ipc
} // namespace quv
