// Shutdown closes every socket of the network and mailbox families and the
// socket layer last of all.

#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "events/sockets/QuvSocket.h"
#include "tests/events/OpenPorts.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

class Listener : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override {}
};

TEST(NetworkShutdown, EverySocketClosesAndTheSocketLayerLast)
{
    quvtest::TempDir runtime;
    quvtest::ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().c_str());
    Quv* engine = Quv::instance(false);
    osg::ref_ptr<Listener> listener = new Listener;
    engine->Event_Register(NETWORK_EVENT, listener.get(), 0);
    engine->Event_Register(MAIL_EVENT, listener.get(), 0);
    ASSERT_GE(engine->AddNetwork("127.0.0.1", false), 0);
    ASSERT_GE(engine->AddMailbox("127.0.0.1"), 0);
    const std::string inbox = runtime.path() + "/quvane/mailslot/lorp_mail";
    struct stat info;
    ASSERT_EQ(0, ::lstat(inbox.c_str(), &info));
    EXPECT_FALSE(quvtest::openUdpPorts().empty());
    EXPECT_TRUE(QuvSocket::IsWinSockInitialized());

    std::vector<std::string> lines;
    {
        quvtest::NotifyCapture log(osg::DEBUG_FP);
        Quv::instance(true);
        lines = log.lines();
    }
    EXPECT_TRUE(quvtest::openUdpPorts().empty());
    EXPECT_NE(0, ::lstat(inbox.c_str(), &info));
    EXPECT_FALSE(QuvSocket::IsWinSockInitialized());
    const auto network = std::find(lines.begin(), lines.end(), "** DEBUG: Deleting network objects");
    const auto winsock = std::find(lines.begin(), lines.end(), "** DEBUG: Closing Winsock");
    EXPECT_NE(lines.end(), network);
    EXPECT_NE(lines.end(), winsock);
    EXPECT_LT(network - lines.begin(), winsock - lines.begin());
}

} // namespace
