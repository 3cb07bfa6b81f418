// The socket layer's errors in Winsock numbering, and the names of this computer.

#include "platform/net/NetError.h"
#include "platform/net/NetNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <unistd.h>

namespace {

TEST(NetError, ErrnoValuesBecomeWinsockCodesOfTheSameMeaning)
{
    const std::vector<std::pair<int, int>> cases{
        {0, 0},
        {EAGAIN, 10035},
        {EWOULDBLOCK, 10035},
        {EINPROGRESS, 10036},
        {EMSGSIZE, 10040},
        {EADDRINUSE, 10048},
        {ECONNRESET, 10054},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EPIPE, 10054},
        {ENOENT, 0x10000 + ENOENT},
        {EIO, 0x10000 + EIO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, quv::net::errorFromErrno(c.first)) << c.first;
}

TEST(NetError, TheLastErrorBelongsToTheThread)
{
    quv::net::setLastError(10060);
    errno = ECONNREFUSED;
    EXPECT_EQ(10061, quv::net::takeErrno());
    EXPECT_EQ(10061, quv::net::lastError());
    EXPECT_TRUE(quv::net::isUnderWay(10035));
    EXPECT_TRUE(quv::net::isUnderWay(10036));
    EXPECT_FALSE(quv::net::isUnderWay(10061));
}

TEST(NetNames, DottedTextIsParsedWithoutLookup)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const std::vector<Case> cases{{"10.1.2.3", true},   {"255.255.255.255", true}, {"10.1.2", false},
                                  {"0x0a.1.2.3", false}, {"localhost", false},      {"", false}};
    for (const Case& c : cases)
    {
        std::uint32_t address = 7;
        EXPECT_EQ(c.valid, quv::net::parseDottedAddress(c.text, address)) << c.text;
        if (c.valid)
        {
            EXPECT_EQ(c.text, quv::net::dottedAddress(address));
        }
    }
    std::uint32_t untouched = 7;
    EXPECT_FALSE(quv::net::parseDottedAddress(nullptr, untouched));
    EXPECT_EQ(7u, untouched);
}

TEST(NetNames, TheComputerNameIsTheHostNameUpToItsFirstDot)
{
    char host[256] = {};
    ASSERT_EQ(0, gethostname(host, sizeof(host) - 1));
    std::string expected(host);
    expected = expected.substr(0, expected.find('.')).substr(0, 128);
    EXPECT_EQ(expected, quv::net::computerName());
    EXPECT_EQ(std::string(host), quv::net::hostName());
}

} // namespace
