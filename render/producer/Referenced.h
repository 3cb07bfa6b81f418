#pragma once
// Producer::Referenced: the count base of the native-window classes. It counts
// like quv::Referenced; deleting an object that is still referenced writes a
// warning to the standard error stream, because the window thread may still
// be using it.

#include "core/Referenced.h"

#include <cstdio>

namespace Producer {

class Referenced : public quv::Referenced
{
protected:
    ~Referenced() override
    {
        const int count = referenceCount();
        if (count > 0)
            std::fprintf(stderr,
                         "Warning: deleting still referenced object %p of type 'Producer::Referenced'\n"
                         "         the final reference count was %d, memory corruption possible.\n",
                         static_cast<void*>(this), count);
    }
};

} // namespace Producer
