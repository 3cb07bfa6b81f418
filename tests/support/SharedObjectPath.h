#pragma once
// The file behind a shared-memory object, for tests that look at or plant
// one themselves.

#include "platform/ipc/SharedMemory.h"

#include <string>

namespace quvtest {

// The object of that name (as given to SharedMemory::open), in the folder
// that holds the system's shared-memory objects; the test run's prefix is in it.
inline std::string sharedObjectPath(const std::string& name)
{
    return "/dev/shm" + quv::ipc::SharedMemory::systemName(name);
}

} // namespace quvtest
