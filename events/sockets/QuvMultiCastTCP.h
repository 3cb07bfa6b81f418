#pragma once
// QuvMultiCastTCP: a server-side fan-out over TCP. It connects to a list of
// clients at once (`init`) and then sends to all of them or to one; the
// cluster's master reaches its clients with it.
//
// Index i names the i-th listed address, its socket and its connected bit.
// A client whose send fails, or that `closeConnection` drops, loses its bit
// and is skipped from then on; it is never connected again. Every index is
// checked: one beyond the list gives false or 0. Failures print one line on
// standard error as QuvSocketTCP does. A copy holds its own duplicates of
// the descriptors; a move hands them over. One thread uses one object.

#include "platform/net/Net.h"

#include <cstdint>
#include <vector>

class QuvMultiCastTCP
{
public:
    // Port 6996, non-blocking, no clients.
    QuvMultiCastTCP() = default;
    QuvMultiCastTCP(const QuvMultiCastTCP& other);
    QuvMultiCastTCP(QuvMultiCastTCP&& other) noexcept;
    QuvMultiCastTCP& operator=(const QuvMultiCastTCP& other);
    QuvMultiCastTCP& operator=(QuvMultiCastTCP&& other) noexcept;
    // Closes every connection.
    virtual ~QuvMultiCastTCP();

    // Stores the port and rewrites the port of every listed address, also of
    // those added with a port of their own.
    virtual void setPort(unsigned short port);
    unsigned short getPort() const { return _port; }
    // Stores the blocking mode (false by default); `init` applies it.
    virtual void setBlock(bool blocking);

    // Appends the host's first address with the port (0: the object's port);
    // an unknown host is ignored without a word.
    void addAddress(const char* name, unsigned short port = 0);
    // Appends the address with the port (0: the object's port), without lookup.
    void addAddress(std::uint32_t address, unsigned short port = 0);

    // Connects to every listed client in parallel within ms milliseconds,
    // retrying refused attempts until the limit. True when all connected
    // (every bit set). False at the first step that fails, or when the limit
    // passes: "QuvMultiCastTCP::init() failed to connect to following
    // clients:" followed by one line per client still pending, "<host name>
    // (a.b.c.d)" (the name empty when unknown).
    bool init(unsigned ms);
    // The client's connected bit; false for an index beyond the list.
    bool isConnectionValid(unsigned index) const;
    // Clears the connected bit only; the socket stays open until `close`.
    void closeConnection(unsigned index);
    // Closes every held socket and clears every bit.
    void close();
    // Sends exactly length bytes to the client within ms milliseconds; false
    // at once for an index beyond the list or without its bit; true for
    // length 0. Any failure (also a limit that passes) clears the bit.
    bool send(unsigned index, const char* data, unsigned length, unsigned ms);
    // Sends to every connected client in order; true for an empty list and
    // when every attempted send succeeded (a failing client does not stop
    // the others).
    bool send(const char* data, unsigned length, unsigned ms);
    // Whether data waits from a connected client, within ms; false otherwise.
    bool canReceive(unsigned index, long ms);
    // One receive from a connected client: its count when above 0, else 0.
    int receive(unsigned index, char* buffer, unsigned size);
    // Receives exactly length bytes from a connected client within ms
    // milliseconds (fewer, with a line, on failure); 0 for an index without
    // a connection. The bit stays as it is.
    int receive(unsigned index, char* buffer, unsigned length, unsigned ms);

private:
    struct Client
    {
        quv::net::Endpoint address;
        quv::net::SocketHandle socket = quv::net::kNoSocket;
        bool connected = false;
    };

    // Makes and starts connecting every client's socket; false after its line.
    bool startAll();
    // Waits until every client connected; false after its line.
    bool waitForAll(unsigned ms);
    // Applies the blocking mode and TCP_NODELAY to every socket; false after its line.
    bool finishAll();
    // Whether the index names a connected client.
    bool connectedIndex(unsigned index) const;

    unsigned short _port = 6996;
    bool _blocking = false;
    std::vector<Client> _clients;
};
