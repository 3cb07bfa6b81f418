// Mailboxes through the facade and real frames: the inbox made by the first
// MAIL_EVENT handler (a local socket in a private runtime folder and UDP port
// 4951), messages prefixed with this computer's name, and outbox targets.

#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvMailbox.h"
#include "events/QuvMailboxHandler.h"
#include "platform/net/NetNames.h"
#include "tests/events/FakeDatagrams.h"
#include "tests/events/ObjectReports.h"
#include "tests/events/OpenPorts.h"
#include "tests/events/sockets/SocketTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quv::net::SocketKind;

class Recorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override { messages.push_back(event.getMessage()); }
    std::vector<std::string> messages;
};

bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// A local datagram socket bound at the path; with keep false it is closed at
// once, leaving its file behind as a process that died would.
int bindAt(const std::string& path, bool keep)
{
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    EXPECT_EQ(0, ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    if (keep)
        return socket;
    ::close(socket);
    return -1;
}

class MailboxTest : public ::testing::Test
{
protected:
    void SetUp() override { prefix = quv::net::computerName() + "\\"; }
    void TearDown() override { engine().Event_Unregister(recorder.get()); }
    void listen() { engine().Event_Register(MAIL_EVENT, recorder.get(), 0); }
    void frame() { engine().Update(); }
    std::string inboxPath() const { return runtime.path() + "/quvane/mailslot/lorp_mail"; }
    // Makes the inbox's folder as the engine would, so that a test can put a file there first.
    void makeInboxFolder()
    {
        ASSERT_EQ(0, ::mkdir((runtime.path() + "/quvane").c_str(), 0700));
        ASSERT_EQ(0, ::mkdir((runtime.path() + "/quvane/mailslot").c_str(), 0700));
    }
    QuvMailboxHandler* inbox() { return QuvEngineState::get().mailboxHandler.get(); }

    // Sends the text through a new mailbox to this computer and runs a frame.
    void sendHere(const char* text)
    {
        const int local = engine().AddMailbox(".");
        ASSERT_GE(local, 0);
        engine().Mail_Send(local, text);
        frame();
    }

    quvtest::TempDir runtime;
    quvtest::ScopedVariable variable{"XDG_RUNTIME_DIR", runtime.path().c_str()};
    std::string prefix;
    osg::ref_ptr<Recorder> recorder = new Recorder;
};

TEST_F(MailboxTest, TheInboxExistsOnlyOnceAHandlerListens)
{
    engine().Update();
    EXPECT_FALSE(exists(inboxPath()));
    EXPECT_EQ(0u, quvtest::openUdpPorts().count(4951));
    quvtest::NotifyCapture log(osg::INFO);
    listen();
    EXPECT_EQ(std::vector<std::string>{"** INFO: Local mailbox name is '" + quv::net::computerName() + "'"},
              log.lines());
    EXPECT_TRUE(exists(inboxPath()));
    EXPECT_EQ(1u, quvtest::openUdpPorts().count(4951));
    ASSERT_NE(nullptr, inbox());
    EXPECT_EQ(inboxPath(), inbox()->getPath());
}

TEST_F(MailboxTest, MessagesCarryThisComputersName)
{
    listen();
    const int local = engine().AddMailbox(".");
    ASSERT_GE(local, 0);
    engine().Mail_Send(local, "hello");
    engine().Mail_Send(local, "");
    engine().Mail_Send(local, "third");
    frame();
    EXPECT_EQ((std::vector<std::string>{prefix + "hello", prefix, prefix + "third"}), recorder->messages);
    frame();
    EXPECT_EQ(3u, recorder->messages.size());
}

TEST_F(MailboxTest, TargetsNamingThisComputerOrAnotherMachine)
{
    listen();
    // This computer's name in any case is the local inbox; a dotted address
    // travels over the inbox's UDP port.
    std::string upper = quv::net::computerName();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& target : {quv::net::computerName(), upper, std::string("127.0.0.1")})
    {
        const int id = engine().AddMailbox(target.c_str());
        ASSERT_GE(id, 0) << target;
        engine().Mail_Send(id, target.c_str());
        engine().Mail_Remove(id);
    }
    ASSERT_TRUE(quvtest::eventually([&] {
        frame();
        return recorder->messages.size() >= 3;
    }));
    EXPECT_EQ(prefix + quv::net::computerName(), recorder->messages[0]);
    EXPECT_EQ(prefix + upper, recorder->messages[1]);
    EXPECT_EQ(prefix + "127.0.0.1", recorder->messages[2]);
}

TEST_F(MailboxTest, AStarTargetBroadcastsToTheInboxPort)
{
    const int everyone = engine().AddMailbox("*");
    const int one = engine().AddMailbox("127.0.0.1");
    ASSERT_GE(everyone, 0);
    ASSERT_GE(one, 0);
    auto permission = [](int id) {
        int value = -1;
        quv::net::getOption(QuvEngineState::get().mailboxes.get(id)->getHandle(), quv::net::SocketOption::Broadcast,
                            value);
        return value;
    };
    EXPECT_EQ(1, permission(everyone));
    EXPECT_EQ(0, permission(one));
}

TEST_F(MailboxTest, ATargetIsNeverAPath)
{
    const std::vector<std::string> targets{"a/b", "a\\b", "..", "a..b", "", "a b", "a\tb", std::string("a\x01") + "b"};
    for (const std::string& target : targets)
    {
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_EQ(-1, engine().AddMailbox(target.c_str())) << target;
        EXPECT_EQ((std::vector<std::string>{"** ERROR: Failed to create outbox",
                                            "** ERROR: Failed to open mailbox for '" + target + "'"}),
                  log.lines())
            << target;
    }
    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, engine().AddMailbox(nullptr));
    EXPECT_TRUE(log.hasLine("** ERROR: Failed to open mailbox for ''"));
    // Nothing was made beside the runtime folder's own.
    EXPECT_FALSE(exists(runtime.path() + "/quvane/mailslot/b"));
}

TEST_F(MailboxTest, AStaleSocketFileIsReplaced)
{
    makeInboxFolder();
    bindAt(inboxPath(), false);
    ASSERT_TRUE(exists(inboxPath()));
    listen();
    ASSERT_NE(nullptr, inbox());
    sendHere("fresh");
    EXPECT_EQ(std::vector<std::string>{prefix + "fresh"}, recorder->messages);
}

TEST_F(MailboxTest, AnInboxHeldByAnotherProcessIsTriedAgainLater)
{
    makeInboxFolder();
    // The other process holds the inbox until the test closes its pipe.
    int release[2];
    ASSERT_EQ(0, ::pipe(release));
    const int ready = bindAt(inboxPath(), true);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0)
    {
        ::close(release[1]);
        char byte;
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ready); // the child holds the socket now
    ::close(release[0]);

    quvtest::NotifyCapture log;
    listen();
    EXPECT_TRUE(log.hasLine("** ERROR: Failed to create inbox"));
    EXPECT_EQ(nullptr, inbox());

    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(other, ::waitpid(other, &status, 0));
    listen();
    ASSERT_NE(nullptr, inbox());
    sendHere("now");
    EXPECT_EQ(std::vector<std::string>{prefix + "now"}, recorder->messages);
}

TEST_F(MailboxTest, AFloodIsSpreadOverFramesInOrder)
{
    quvtest::FakeDatagrams waiting;
    for (int i = 0; i < 3000; ++i)
        waiting.toLocal(prefix + std::to_string(i));
    listen();
    EXPECT_EQ((std::vector<std::size_t>{1024, 1024, 952, 0}),
              quvtest::eventsPerFrame(4, [this] { frame(); }, [this] { return recorder->messages.size(); }));
    ASSERT_EQ(3000u, recorder->messages.size());
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(prefix + std::to_string(i), recorder->messages[i]);
}

TEST_F(MailboxTest, MessagesWaitWhileNobodyListensAndSendsWithoutInboxFail)
{
    const int local = engine().AddMailbox(".");
    ASSERT_GE(local, 0);
    quvtest::NotifyCapture log;
    engine().Mail_Send(local, "nobody");
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Failed to send mailbox message"}, log.lines());

    listen();
    engine().Event_Unregister(MAIL_EVENT, recorder.get());
    engine().Mail_Send(local, "kept");
    frame();
    listen();
    frame();
    EXPECT_EQ(std::vector<std::string>{prefix + "kept"}, recorder->messages);
}

TEST_F(MailboxTest, MailboxesAreReportedToTheClusterAndTheirResourceContext)
{
    quvtest::expectObjectReports(engine(), 11u, [] { return engine().AddMailbox("127.0.0.1"); },
                                 [](int id) { return engine().Mail_Remove(id); });
}

} // namespace
