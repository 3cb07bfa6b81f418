#pragma once
// Host names and IPv4 addresses: this computer's names, dotted text, and
// lookups through the system's resolver (IPv4 only).

#include <cstdint>
#include <string>
#include <vector>

namespace quv {
namespace net {

// The system's host name as gethostname gives it; empty when it cannot be read.
std::string hostName();
// This computer's name: the host name up to its first '.', at most 128
// bytes; empty when it cannot be read.
std::string computerName();
// Parses dotted IPv4 text ("10.1.2.3") without any lookup; false for other text.
bool parseDottedAddress(const char* text, std::uint32_t& address);
// "a.b.c.d" of the address's four bytes in memory order.
std::string dottedAddress(std::uint32_t address);
// Every IPv4 address the resolver gives for the name, in its order,
// duplicates removed; false (last error 11001) when it knows none. Goes
// through the lookup function in use.
bool lookupAddresses(const char* name, std::vector<std::uint32_t>& addresses);
// A resolver: appends the name's IPv4 addresses in its order (duplicates
// allowed); false when it knows none.
using LookupFunction = bool (*)(const char* name, std::vector<std::uint32_t>& addresses);
// The system's resolver (getaddrinfo).
bool systemLookup(const char* name, std::vector<std::uint32_t>& addresses);
// Replaces the resolver (null restores the system's); returns the previous
// one. Tests use it to see which calls reach the resolver.
LookupFunction setLookupFunction(LookupFunction function);
// The host name registered for the address; empty when there is none.
std::string lookupName(std::uint32_t address);

} // namespace net
} // namespace quv
