// The process-wide helpers of QuvSocket: the socket layer's flag, error
// names, host names and address text.

#include "events/sockets/QuvSocket.h"

#include "platform/net/NetError.h"
#include "platform/net/NetNames.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> g_initialized{false};

struct ErrorName
{
    int code;
    const char* name;
};

const ErrorName kErrorNames[] = {
    {10004, "WSAEINTR"},          {10013, "WSAEACCES"},        {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},         {10035, "WSAEWOULDBLOCK"},   {10036, "WSAEINPROGRESS"},
    {10038, "WSAENOTSOCK"},       {10039, "WSAEDESTADDRREQ"},  {10040, "WSAEMSGSIZE"},
    {10042, "WSAENOPROTOOPT"},    {10045, "WSAEOPNOTSUPP"},    {10047, "WSAEAFNOSUPPORT"},
    {10049, "WSAEADDRNOTAVAIL"},  {10050, "WSAENETDOWN"},      {10051, "WSAENETUNREACH"},
    {10052, "WSAENETRESET"},      {10053, "WSAECONNABORTED"},  {10054, "WSAECONNRESET"},
    {10055, "WSAENOBUFS"},        {10057, "WSAENOTCONN"},      {10058, "WSAESHUTDOWN"},
    {10060, "WSAETIMEDOUT"},      {10065, "WSAEHOSTUNREACH"},  {10067, "WSAEPROCLIM"},
    {10091, "WSASYSNOTREADY"},    {10092, "WSAVERNOTSUPPORTED"}, {10093, "WSANOTINITIALISED"},
};

} // namespace

// Sockets need no start-up here; the flag only mirrors the calls.
bool QuvSocket::InitWinSock()
{
    g_initialized = true;
    return true;
}

void QuvSocket::CloseWinSock() { g_initialized = false; }

bool QuvSocket::IsWinSockInitialized() { return g_initialized; }

int QuvSocket::GetLastError() { return quv::net::lastError(); }

std::string QuvSocket::GetErrorString(int code)
{
    for (const ErrorName& entry : kErrorNames)
        if (entry.code == code)
            return entry.name;
    return "UNKNOWN";
}

std::string QuvSocket::GetLastErrorString() { return GetErrorString(GetLastError()); }

std::string QuvSocket::GetHostName()
{
    if (const char* name = std::getenv("COMPUTERNAME"))
        return name;
    return quv::net::hostName();
}

std::string QuvSocket::GetAddressString(std::uint32_t address) { return quv::net::dottedAddress(address); }

std::wstring QuvSocket::GetAddressStringW(std::uint32_t address)
{
    const std::string text = GetAddressString(address);
    return std::wstring(text.begin(), text.end());
}

std::string QuvSocket::GetNameFromAddress(std::uint32_t address) { return quv::net::lookupName(address); }

std::uint32_t QuvSocket::GetAddressFromName(const char* name)
{
    std::vector<std::uint32_t> addresses;
    return GetAddressListFromName(name, addresses) ? addresses.front() : 0;
}

bool QuvSocket::GetAddressListFromName(const char* name, std::vector<std::uint32_t>& addresses)
{
    addresses.clear();
    std::uint32_t dotted = 0;
    if (quv::net::parseDottedAddress(name, dotted))
    {
        addresses.push_back(dotted);
        return true;
    }
    return quv::net::lookupAddresses(name, addresses);
}
