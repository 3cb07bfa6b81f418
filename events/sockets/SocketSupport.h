#pragma once
// What the socket classes share: the report lines, the waiting rule, the
// timed transfer and the steps of a non-blocking TCP connect.

#include "platform/net/Net.h"

namespace quvsocket {

// "** ERROR: <message> (<name of the last socket error>)" on standard error.
void reportError(const char* message);
// "** ERROR: <message>" on standard error.
void reportFailure(const char* message);
// "** WARNING: <message>" on standard error.
void reportWarning(const char* message);

// The two lines of a timed transfer.
struct TransferMessages
{
    const char* timedOut; // printed with the error name when the limit passes
    const char* failed;   // printed with the error name on any other failure
};

enum class Direction
{
    Receive,
    Send,
};

// Moves exactly length bytes (length 0 returns 0 at once), waiting for the
// socket while it would block, until the limit of ms milliseconds since the
// first pass. Returns the bytes moved; fewer after a time-out, a closed peer
// or an error, each with its line.
int timedTransfer(quv::net::SocketHandle socket, Direction direction, char* data, unsigned length, unsigned ms,
                  const TransferMessages& messages);

// The waiting rule of every timed loop: the limit counts from the first pass.
class Deadline
{
public:
    explicit Deadline(unsigned ms);
    // Whether more than the limit has passed.
    bool passed() const;
    // The milliseconds left (0 when none).
    long remaining() const;

private:
    unsigned long long _start;
    unsigned _limit;
};

// Where a non-blocking connection stands after a wait.
enum class ConnectState
{
    Connected,
    Pending, // still under way; wait again
    Failed,  // a new attempt could not be started (last error set)
};

// Judges a connecting socket after a wait reported `ready` (waitFor bits):
// writable without a pending error is connected; a pending error starts
// the connection again ("the error set" case), which may connect, be
// pending, or fail. Nothing ready is pending.
ConnectState checkConnect(quv::net::SocketHandle socket, const quv::net::Endpoint& remote, int ready,
                          bool& restarted);

// The pause after a refused attempt was started again: on loopback a refusal
// comes back at once, and retrying without a pause would spin until the limit.
constexpr long kRetryPauseMs = 20;

} // namespace quvsocket
