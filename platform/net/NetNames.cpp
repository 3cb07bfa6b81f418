#include "platform/net/NetNames.h"

#include "platform/net/NetError.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quv {
namespace net {

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return name;
}

std::string computerName()
{
    std::string name = hostName();
    name = name.substr(0, name.find('.'));
    if (name.size() > 128)
        name.resize(128);
    return name;
}

bool parseDottedAddress(const char* text, std::uint32_t& address)
{
    in_addr parsed{};
    if (!text || ::inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    address = parsed.s_addr;
    return true;
}

std::string dottedAddress(std::uint32_t address)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
    char text[64];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

namespace {
std::atomic<LookupFunction> g_lookup{&systemLookup};
} // namespace

bool lookupAddresses(const char* name, std::vector<std::uint32_t>& addresses)
{
    addresses.clear();
    std::vector<std::uint32_t> found;
    if (name)
        g_lookup.load()(name, found);
    for (std::uint32_t address : found)
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    if (addresses.empty())
        setLastError(kErrorHostNotFound);
    return !addresses.empty();
}

LookupFunction setLookupFunction(LookupFunction function)
{
    return g_lookup.exchange(function ? function : &systemLookup);
}

bool systemLookup(const char* name, std::vector<std::uint32_t>& addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next)
        if (entry->ai_family == AF_INET && entry->ai_addr)
            addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return !addresses.empty();
}

std::string lookupName(std::uint32_t address)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = address;
    char name[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&where), sizeof(where), name, sizeof(name), nullptr, 0,
                      NI_NAMEREQD) != 0)
        return std::string();
    return name;
}

} // namespace net
} // namespace quv
