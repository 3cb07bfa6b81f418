#include "platform/net/NetError.h"

#include <cerrno>

namespace quv {
namespace net {

namespace {

thread_local int t_lastError = kErrorNone;

struct Mapping
{
    int errnoValue;
    int code;
};

// Winsock numbers its errors 10000 + the Berkeley errno of the same meaning.
const Mapping kMappings[] = {
    {EINTR, 10004},           {EBADF, 10009},           {EACCES, 10013},        {EFAULT, 10014},
    {EINVAL, 10022},          {EMFILE, 10024},          {EAGAIN, 10035},        {EINPROGRESS, 10036},
    {EALREADY, 10037},        {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039},  {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},     {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},      {EPFNOSUPPORT, 10046},  {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},      {ENETUNREACH, 10051},
    {ENETRESET, 10052},       {ECONNABORTED, 10053},    {ECONNRESET, 10054},    {ENOBUFS, 10055},
    {EISCONN, 10056},         {ENOTCONN, 10057},        {ESHUTDOWN, 10058},     {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},    {ELOOP, 10062},         {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},    {ENOTEMPTY, 10066},     {EUSERS, 10068},
    {EDQUOT, 10069},          {ESTALE, 10070},          {EREMOTE, 10071},
    // Writing to a connection the peer reset: Winsock reports the reset itself.
    {EPIPE, 10054},
};

} // namespace

int lastError() { return t_lastError; }

void setLastError(int code) { t_lastError = code; }

int takeErrno()
{
    t_lastError = errorFromErrno(errno);
    return t_lastError;
}

int errorFromErrno(int errnoValue)
{
    if (errnoValue == 0)
        return kErrorNone;
    if (errnoValue == EWOULDBLOCK)
        return kErrorWouldBlock;
    for (const Mapping& mapping : kMappings)
        if (mapping.errnoValue == errnoValue)
            return mapping.code;
    return 0x10000 + errnoValue;
}

bool isUnderWay(int code) { return code == kErrorWouldBlock || code == kErrorInProgress || code == kErrorAlready; }

} // namespace net
} // namespace quv
