#pragma once
// QuvMultiCast: a UDP sender to a list of addresses, each send choosing its
// receivers by a bit mask (bit i = the i-th address, so only the first 32
// addresses can be chosen). Non-blocking by default; never bound.

#include "events/sockets/QuvSocket.h"

class QuvMultiCast : public QuvSocket
{
public:
    QuvMultiCast();

    // Makes the socket (QuvSocket::init) with lingering off; false with its line.
    bool init() override;
    // Stores the port and rewrites the port of every listed address.
    void setPort(unsigned short port) override;
    // Appends the host's first address with the current port; an unknown
    // host is ignored without a word.
    void addAddress(const char* name);
    // Appends the address with the current port; duplicates are kept.
    void addAddress(std::uint32_t address);
    // Removes every entry with that address.
    void removeAddress(std::uint32_t address);
    // Empties the list.
    void clearAddresses();
    // One datagram to each listed address whose bit is set in the mask, in
    // list order. Mask 0 sends nothing and reports true; otherwise true when
    // every attempted send succeeded (a failure does not stop the others).
    bool send(const char* data, unsigned length, unsigned mask);
    // Sends the stored buffer with its size to the mask.
    bool send(unsigned mask);

private:
    std::vector<quv::net::Endpoint> _destinations;
};
