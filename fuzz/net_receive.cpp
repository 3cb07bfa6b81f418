// Datagrams of any size and content through both receivers: the network
// handler (with a small buffer taken from the input) and the mailbox inbox.
// The input is cut into datagrams, each after a two-byte little-endian
// length (a short last one takes what is left), and served through
// platform/net's datagram read. Every network event must carry exactly its
// datagram, and no datagram larger than the buffer may arrive; every mail
// must be its datagram up to the first zero byte.

#include "core/EventKinds.h"
#include "events/QuvEventManager.h"
#include "events/QuvMailboxHandler.h"
#include "events/QuvNetworkHandler.h"
#include "platform/net/Net.h"
#include "platform/net/NetError.h"

#include <osg/Notify>
#include <osg/ref_ptr>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

std::deque<std::string> g_network;
std::deque<std::string> g_mail;

// Serves the network queue to IPv4 sockets other than the inbox's port, the
// mail queue to local sockets.
long serve(quv::net::SocketHandle socket, void* buffer, std::size_t size, bool peek, quv::net::Endpoint* from,
           std::size_t* fullSize)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    std::deque<std::string>* queue = nullptr;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    {
        quv::net::Endpoint bound;
        if (address.ss_family == AF_UNIX)
            queue = &g_mail;
        else if (quv::net::localEndpoint(socket, bound) && bound.port != 4951)
            queue = &g_network;
    }
    if (!queue || queue->empty())
    {
        quv::net::setLastError(quv::net::kErrorWouldBlock);
        return -1;
    }
    const std::string& next = queue->front();
    const std::size_t copied = next.size() < size ? next.size() : size;
    if (copied)
        std::memcpy(buffer, next.data(), copied);
    if (fullSize)
        *fullSize = next.size();
    if (from)
        *from = quv::net::Endpoint{0x0100007Fu, 40000};
    if (!peek)
        queue->pop_front();
    return static_cast<long>(copied);
}

class Collector : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == NETWORK_EVENT)
            network.emplace_back(event.getData(), static_cast<std::size_t>(event.getSize()));
        else if (event.id == MAIL_EVENT)
            mail.emplace_back(event.getMessage());
    }
    std::vector<std::string> network;
    std::vector<std::string> mail;
};

struct Setup
{
    Setup()
    {
        // The inbox lives in a private folder of its own.
        char folder[] = "/tmp/quv-fuzz-XXXXXX";
        if (!::mkdtemp(folder) || ::setenv("XDG_RUNTIME_DIR", folder, 1) != 0)
            std::abort();
        osg::setNotifyLevel(osg::FATAL);
        quv::net::setReceiveFunction(&serve);
        collector = new Collector;
        QuvEventManager::get().addHandler(NETWORK_EVENT, collector.get(), 0);
        QuvEventManager::get().addHandler(MAIL_EVENT, collector.get(), 0);
        inbox = new QuvMailboxHandler;
        if (!inbox->createInbox())
        {
            std::fprintf(stderr, "fuzz_net_receive: the mailbox inbox cannot be opened (is port 4951 taken?)\n");
            std::abort();
        }
    }
    osg::ref_ptr<Collector> collector;
    osg::ref_ptr<QuvMailboxHandler> inbox;
};

void check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "fuzz_net_receive: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    if (size < 1)
        return 0;
    const int bufferSize = data[0] % 80;
    std::vector<std::string> datagrams;
    for (std::size_t at = 1; at < size;)
    {
        std::size_t length = data[at];
        if (at + 1 < size)
            length |= static_cast<std::size_t>(data[at + 1]) << 8;
        at += 2;
        const std::size_t take = at < size ? std::min(length, size - at) : 0;
        datagrams.emplace_back(reinterpret_cast<const char*>(data) + (at < size ? at : size), take);
        at += take;
    }

    osg::ref_ptr<QuvNetworkHandler> network = new QuvNetworkHandler(bufferSize);
    check(network->listenPort(0), "the network port cannot be opened");
    g_network.assign(datagrams.begin(), datagrams.end());
    g_mail.assign(datagrams.begin(), datagrams.end());
    setup.collector->network.clear();
    setup.collector->mail.clear();
    // Enough frames for every datagram: at most 1024 per frame, and an empty
    // network datagram ends its port's frame.
    for (std::size_t frame = 0; frame <= datagrams.size() + 1 && !(g_network.empty() && g_mail.empty()); ++frame)
    {
        network->update();
        setup.inbox->update();
    }
    check(g_network.empty() && g_mail.empty(), "datagrams were left unread");

    std::vector<std::string> expectedNetwork, expectedMail;
    for (const std::string& datagram : datagrams)
    {
        if (!datagram.empty() && datagram.size() <= static_cast<std::size_t>(bufferSize))
            expectedNetwork.push_back(datagram);
        expectedMail.push_back(datagram.substr(0, datagram.find('\0')));
    }
    check(setup.collector->network == expectedNetwork, "network events differ from their datagrams");
    check(setup.collector->mail == expectedMail, "mails differ from their datagrams");
    return 0;
}
