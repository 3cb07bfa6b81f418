// Bytes from the profiler tool through the link's reader: the input is
// written into one end of a socket pair, whose other end is the link's pipe,
// and the link reads and dispatches messages as its reader thread does until
// the input ends. No payload above the link's cap may be allocated.

#include "fuzz/SocketPairInput.h"
#include "platform/ipc/Pipe.h"
#include "render/profiler/QuvProfilerClient.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <cstdlib>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzinput::SocketPair ends = fuzzinput::streamOf(data, size);
    if (ends.readEnd < 0)
        return 0;

    osg::ref_ptr<quv::Pipe> pipe = new quv::Pipe;
    pipe->adopt(ends.readEnd, ends.readEnd);
    osg::ref_ptr<quv::profiler_client> link = quv::profiler_client::attach(pipe.get());
    link->run();
    if (link->payload().capacity() > static_cast<std::size_t>(quv::profiler::maxPayload))
        std::abort();
    ::close(ends.writeEnd);
    return 0;
}
