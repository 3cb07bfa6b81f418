// Bytes from the development environment through the debugger link's frame
// reader: the input is written into one end of a socket pair, whose other
// end is the link's pipe, and messages are received until one fails. No
// payload above the link's cap may be allocated, and a failed receive must
// leave the link closed.

#include "bridge/DebugClient.h"
#include "fuzz/SocketPairInput.h"
#include "platform/ipc/Pipe.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <cstdlib>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzinput::SocketPair ends = fuzzinput::streamOf(data, size);
    if (ends.readEnd < 0)
        return 0;

    osg::ref_ptr<quv::DebugClient> link = new quv::DebugClient;
    link->pipe()->adopt(ends.readEnd, ends.readEnd);
    while (link->receive())
    {
        if (link->buffer().size() > quv::DebugBase::MaxPayload)
            std::abort();
    }
    if (link->isOpen() || link->buffer().capacity() > quv::DebugBase::MaxPayload)
        std::abort();
    ::close(ends.writeEnd);
    return 0;
}
