// Bytes from the profiler tool through the link's reader: the input is
// written into one end of a socket pair, whose other end is the link's pipe,
// and the link reads and dispatches messages as its reader thread does until
// the input ends. No payload above the link's cap may be allocated.

#include "platform/ipc/Pipe.h"
#include "render/profiler/QuvProfilerClient.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    // The socket buffer holds libFuzzer's inputs whole; a larger input is cut.
    std::size_t written = 0;
    while (written < size)
    {
        const ssize_t sent = ::send(ends[1], data + written, size - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0)
            break;
        written += static_cast<std::size_t>(sent);
    }
    ::shutdown(ends[1], SHUT_WR);

    osg::ref_ptr<quv::Pipe> pipe = new quv::Pipe;
    pipe->adopt(ends[0], ends[0]);
    osg::ref_ptr<quv::profiler_client> link = quv::profiler_client::attach(pipe.get());
    link->run();
    if (link->payload().capacity() > static_cast<std::size_t>(quv::profiler::maxPayload))
        std::abort();
    ::close(ends[1]);
    return 0;
}
