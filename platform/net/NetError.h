#pragma once
// The last socket error of the calling thread, in Winsock numbering: the
// codes the engine's messages and callers compare against. An errno without
// a Winsock counterpart becomes 0x10000 + errno, so no two errors share a code.

namespace quv {
namespace net {

// Winsock codes the library itself tests for or sets.
constexpr int kErrorNone = 0;
constexpr int kErrorInterrupted = 10004;   // EINTR
constexpr int kErrorWouldBlock = 10035;    // EAGAIN, EWOULDBLOCK
constexpr int kErrorInProgress = 10036;    // EINPROGRESS
constexpr int kErrorAlready = 10037;       // EALREADY
constexpr int kErrorMessageSize = 10040;   // EMSGSIZE; also a datagram cut by a short buffer
constexpr int kErrorAddressInUse = 10048;  // EADDRINUSE
constexpr int kErrorTimedOut = 10060;      // ETIMEDOUT; also a wait that reached its limit
constexpr int kErrorRefused = 10061;       // ECONNREFUSED
constexpr int kErrorHostNotFound = 11001;  // a name no lookup knows

// The calling thread's last error; 0 when none was recorded.
int lastError();
// Records the calling thread's last error.
void setLastError(int code);
// Records the Winsock code for the calling thread's errno and returns it.
int takeErrno();
// The Winsock code of an errno value (0 for 0).
int errorFromErrno(int errnoValue);
// Whether the code means a non-blocking operation is still under way
// (would block, in progress, already in progress).
bool isUnderWay(int code);

} // namespace net
} // namespace quv
