#pragma once
// The load address of the shared object (or executable) that holds an address.

namespace quv {
namespace platform {

// The address the loaded file holding `address` was mapped at; null when no
// loaded file holds it. Takes no reference on the file.
void* moduleBaseOf(const void* address);

} // namespace platform
} // namespace quv
