// The pipe pair: exact reads and writes between a server and a client,
// cancelling, closing, and the private folder its endpoints live in.

#include "platform/ipc/Pipe.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"

#include <osg/ref_ptr>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class PipeTest : public ::testing::Test
{
protected:
    // Opens a server and a client on the base; both connected.
    void connectPair(const std::string& base = "pair")
    {
        auto serving = std::async(std::launch::async, [&] { return server->open(false, base, 5000, 4096); });
        ASSERT_TRUE(client->open(true, base, 5000, 4096));
        ASSERT_TRUE(serving.get());
    }

    quvtest::TempDir runtime;
    quvtest::ScopedVariable variable{"XDG_RUNTIME_DIR", runtime.path().c_str()};
    osg::ref_ptr<quv::Pipe> server = new quv::Pipe;
    osg::ref_ptr<quv::Pipe> client = new quv::Pipe;
};

TEST_F(PipeTest, AClientWithoutAServerFailsOnlyAfterItsTimeOut)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->open(true, "nobody", 300, 4096));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_FALSE(client->isConnected());
}

TEST_F(PipeTest, BothDirectionsCarryExactCountsAcrossSeparateWrites)
{
    connectPair();
    EXPECT_TRUE(client->isConnected());
    EXPECT_TRUE(server->isConnected());
    EXPECT_TRUE(client->isClient());
    EXPECT_FALSE(server->isClient());

    // A 16-byte read completes only with the second write.
    auto reading = std::async(std::launch::async, [&] {
        char buffer[16];
        const bool read = server->readExact(buffer, sizeof(buffer), 50);
        return read ? std::string(buffer, sizeof(buffer)) : std::string();
    });
    ASSERT_TRUE(client->writeExact("0123456789", 10, 1000));
    EXPECT_EQ(std::future_status::timeout, reading.wait_for(std::chrono::milliseconds(150)));
    ASSERT_TRUE(client->writeExact("abcdef", 6, 1000));
    EXPECT_EQ("0123456789abcdef", reading.get());

    ASSERT_TRUE(server->writeExact("reply", 5, 1000));
    char reply[5];
    ASSERT_TRUE(client->readExact(reply, 5, 1000));
    EXPECT_EQ("reply", std::string(reply, 5));
    // Once both peers are in, the endpoints are gone from the folder.
    EXPECT_EQ("", quvtest::readFile(quv::Pipe::endpointPath("pair", "_read")));
    EXPECT_NE(0, ::access(quv::Pipe::endpointPath("pair", "_read").c_str(), F_OK));
}

TEST_F(PipeTest, CancelReleasesABlockedReader)
{
    connectPair();
    auto reading = std::async(std::launch::async, [&] {
        char buffer[4];
        return client->readExact(buffer, sizeof(buffer), 20);
    });
    EXPECT_EQ(std::future_status::timeout, reading.wait_for(std::chrono::milliseconds(100)));
    client->cancel();
    EXPECT_FALSE(reading.get());
    EXPECT_FALSE(client->isConnected());
}

TEST_F(PipeTest, AClosedServerFailsTheClientsNextRead)
{
    connectPair();
    server->close();
    EXPECT_FALSE(server->isConnected());
    char buffer[1];
    EXPECT_FALSE(client->readExact(buffer, 1, 1000));
    EXPECT_FALSE(client->isConnected());
    // A write to a peer that is gone fails too, without ending the process.
    osg::ref_ptr<quv::Pipe> writer = new quv::Pipe;
    osg::ref_ptr<quv::Pipe> other = new quv::Pipe;
    auto serving = std::async(std::launch::async, [&] { return other->open(false, "second", 5000, 4096); });
    ASSERT_TRUE(writer->open(true, "second", 5000, 4096));
    ASSERT_TRUE(serving.get());
    other->close();
    std::string block(1 << 20, 'x');
    EXPECT_FALSE(writer->writeExact(block.data(), block.size(), 1000));
    EXPECT_FALSE(writer->isConnected());
}

TEST_F(PipeTest, AWriteThatCannotFinishInTimeCancelsThePipe)
{
    connectPair();
    // Nobody reads: the socket buffers fill up and the write gives up.
    std::string block(16 << 20, 'x');
    EXPECT_FALSE(client->writeExactWithin(block.data(), block.size(), 200));
    EXPECT_FALSE(client->isConnected());
}

TEST_F(PipeTest, AStaleEndpointIsReplaced)
{
    // A socket file left by a server that died.
    const std::string stale = quv::Pipe::endpointPath("stale", "_read");
    ASSERT_FALSE(stale.empty());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", stale.c_str());
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ::close(fd);
    connectPair("stale");
    ASSERT_TRUE(client->writeExact("x", 1, 1000));
    char got;
    EXPECT_TRUE(server->readExact(&got, 1, 1000));
}

TEST_F(PipeTest, UnsafeFoldersAndLongNamesAreRefused)
{
    // A runtime folder others can reach.
    ASSERT_EQ(0, ::mkdir((runtime.path() + "/quvane").c_str(), 0700));
    ASSERT_EQ(0, ::chmod((runtime.path() + "/quvane").c_str(), 0755));
    EXPECT_FALSE(server->open(false, "open", 100, 4096));
    EXPECT_FALSE(client->open(true, "open", 100, 4096));
    ASSERT_EQ(0, ::chmod((runtime.path() + "/quvane").c_str(), 0700));

    EXPECT_FALSE(server->open(false, std::string(200, 'n'), 100, 4096));
    // Separators and ".." cannot leave the folder.
    EXPECT_EQ(runtime.path() + "/quvane/__a_b__c_read", quv::Pipe::endpointPath("../a/b\\..c", "_read"));
}

} // namespace
