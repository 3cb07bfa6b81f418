#include "platform/ModuleBase.h"

#include <dlfcn.h>

namespace quv {
namespace platform {

void* moduleBaseOf(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

} // namespace platform
} // namespace quv
