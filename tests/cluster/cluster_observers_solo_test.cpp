// Observers and cluster messages without a network between two machines:
// the master's figures and its observers' users (with a recording
// dispatcher in place of the forwarding one), and a real observer client
// whose master is made by hand: the users and states command 92 brings, the
// client's queries, the events command 299 forwards, its frame reports and
// its connection file.

#include "bridge/PythonApi.h"

#include "bridge/CommandTable.h"
#include "bridge/PyRef.h"
#include "cluster/ClusterObserverClient.h"
#include "cluster/ClusterObservers.h"
#include "cluster/PyClusterManager.h"
#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterClientMessage.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "core/Event.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "platform/Encoding.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/ipc/SharedMemory.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/FakeClusterMaster.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <future>
#include <list>
#include <string>
#include <vector>

namespace {

const auto* const engineEnvironment = quvtest::EngineEnvironment::install();

// A script side of the test's own: quvconnect.go records what it is given.
const char* const kScriptSide = R"(
import sys, types
sys.modules['quv'] = types.ModuleType('quv')
quvconnect = types.ModuleType('quvconnect')
quvconnect.calls = []
quvconnect.go = lambda path: quvconnect.calls.append(path)
sys.modules['quvconnect'] = quvconnect
)";

class InterpreterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Py_InitializeEx(0);
        ASSERT_EQ(0, PyRun_SimpleString(kScriptSide));
        QuvPython::BuildCommandTable();
    }
    void TearDown() override { Py_FinalizeEx(); }
};

const auto* const interpreterEnvironment = ::testing::AddGlobalTestEnvironment(new InterpreterEnvironment);

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

struct Recorded
{
    int command, param1, param2;
    float x, y, z, q;
    bool operator==(const Recorded& o) const
    {
        return command == o.command && param1 == o.param1 && param2 == o.param2 && x == o.x && y == o.y &&
               z == o.z && q == o.q;
    }
};

std::ostream& operator<<(std::ostream& out, const Recorded& r)
{
    return out << "{" << r.command << " " << r.param1 << " " << r.param2 << " " << r.x << " " << r.y << " " << r.z
               << " " << r.q << "}";
}

std::vector<Recorded> g_recorded;

PyObject* recordingDispatcher(const QuvCommandRecord& r)
{
    g_recorded.push_back({r.command, r.param1, r.param2, r.x, r.y, r.z, r.q});
    Py_RETURN_NONE;
}

class RecordingDispatcher
{
public:
    RecordingDispatcher()
    {
        g_recorded.clear();
        QuvPython::SetDispatcher(&recordingDispatcher);
    }
    ~RecordingDispatcher() { QuvPython::SetDispatcher(&QuvPython::DispatchCommand); }
};

std::string eval(const char* expression)
{
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    QuvPython::PyRef result(PyRun_String(expression, Py_eval_input, globals, globals));
    if (!result)
    {
        PyErr_Print();
        return "<error>";
    }
    QuvPython::PyRef text(PyObject_Str(result.get()));
    return PyUnicode_AsUTF8(text.get());
}

// The value of a query (command 301) as its str.
std::string query(int selector, int param2 = 0)
{
    QuvCommandRecord record;
    record.command = 301;
    record.param1 = selector;
    record.param2 = param2;
    QuvPython::PyRef result(QuvPython::DispatchCommand(record));
    if (!result)
    {
        PyErr_Print();
        return "<error>";
    }
    QuvPython::PyRef text(PyObject_Str(result.get()));
    return PyUnicode_AsUTF8(text.get());
}

// The ids of the current context's users of that name.
std::vector<int> usersNamed(const std::string& name)
{
    std::list<int> nodes;
    engine().Object_GetNodes(nodes);
    std::vector<int> users;
    for (int id : nodes)
        if (const char* userName = engine().User_GetName(id))
            if (name == userName)
                users.push_back(id);
    return users;
}

std::string dataOf(int user, const char* key)
{
    unsigned size = 0;
    const unsigned char* data = engine().User_GetData(user, key, size);
    return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string("<none>");
}

void setData(int user, const char* key, const std::string& value)
{
    engine().User_SetData(user, key, reinterpret_cast<const unsigned char*>(value.data()),
                          static_cast<unsigned>(value.size()));
}

std::string stateOf(int user)
{
    unsigned size = 0;
    const unsigned char* state = engine().User_SaveState(user, size);
    return std::string(reinterpret_cast<const char*>(state), size);
}

QuvClusterClientMessage viewMessage(unsigned index)
{
    QuvClusterClientMessage message;
    message.clientIndex = index;
    message.kind = QuvClusterClientMessage::KIND_VIEW;
    const float reals[7] = {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.6f, 0.8f};
    std::copy(reals, reals + 7, message.reals);
    return message;
}

TEST(ClusterObservers, TheScriptsNodesBecomeTheFiguresThatViewMessagesMove)
{
    RecordingDispatcher dispatcher;
    ClusterObservers observers;
    observers.reset(3);
    observers.create("nodes = [40, 41, -1, 42, -1]\n");
    EXPECT_EQ(40, observers.root());
    EXPECT_EQ(41, observers.masterFigure());
    EXPECT_EQ(-1, observers.clientFigure(0));
    EXPECT_EQ(42, observers.clientFigure(1));
    observers.create("nodes = [1, 2, 3, 4, 5]\n"); // runs once only
    EXPECT_EQ(40, observers.root());

    observers.applyClientView(1, viewMessage(1));
    observers.applyClientView(0, viewMessage(0)); // no figure
    observers.applyClientView(7, viewMessage(7)); // no such client
    EXPECT_EQ(std::vector<Recorded>({{2, 42, 0, 1, 2, 3, 0}, {194, 42, 0, 0, 0, 0.6f, 0.8f}}), g_recorded);

    g_recorded.clear();
    float position[3];
    float rotation[4];
    engine().View_GetTranslation(0, position);
    engine().View_GetRotationQuat(0, rotation, 2);
    observers.moveMasterFigure();
    EXPECT_EQ(std::vector<Recorded>({{2, 41, 0, position[0], position[1], position[2], 0},
                                     {194, 41, 0, rotation[0], rotation[1], rotation[2], rotation[3]}}),
              g_recorded);
}

TEST(ClusterObservers, AScriptThatGivesNoFittingListLeavesEveryFigureUnknown)
{
    RecordingDispatcher dispatcher;
    const char* const scripts[] = {
        "nodes = [1, 2, 3]\n",          // one short
        "nodes = [1, 2, 3, 4, 5, 6]\n", // one long
        "nodes = (1, 2, 3, 4, 5)\n",
        "nodes = [1, 2, 'x', 4, 5]\n",
        "raise ValueError('no figures')\n",
        "pass\n",
    };
    for (const char* script : scripts)
    {
        ClusterObservers observers;
        observers.reset(3);
        testing::internal::CaptureStderr();
        observers.create(script);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(observers.created()) << script;
        EXPECT_EQ(-1, observers.root()) << script;
        EXPECT_EQ(-1, observers.masterFigure()) << script;
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(-1, observers.clientFigure(i)) << script;
        observers.applyClientView(1, viewMessage(1));
        observers.moveMasterFigure();
    }
    EXPECT_TRUE(g_recorded.empty());
    EXPECT_EQ("False", eval("'nodes' in globals()")); // each ran in a dictionary of its own
}

TEST(ClusterObservers, AClientsUserStateLoadsIntoItsUserOnly)
{
    const int source = engine().User_Add("source", 1);
    const int wall = engine().User_Add("wall", 1);
    const int other = engine().User_Add("other", 1);
    setData(source, "seat", "row 4");
    std::string state = stateOf(source);
    ASSERT_FALSE(state.empty());

    ClusterObservers observers;
    observers.reset(3);
    observers.setClientUser(2, wall);
    observers.setClientUser(9, other); // no such client: ignored
    EXPECT_EQ(wall, observers.clientUser(std::uint64_t(2) << 2));
    EXPECT_EQ(-1, observers.clientUser((std::uint64_t(2) << 2) | 2));
    EXPECT_EQ(-1, observers.clientUser(1));
    EXPECT_EQ(-1, observers.clientUser(std::uint64_t(2) << 1));

    // Clients above 29 have bits beyond 32 bits: the whole bit finds them.
    ClusterObservers many;
    many.reset(63);
    many.setClientUser(40, wall);
    EXPECT_EQ(wall, many.clientUser(std::uint64_t(2) << 40));
    EXPECT_EQ(-1, many.clientUser(static_cast<std::uint32_t>(std::uint64_t(2) << 40)));

    // The reader puts a NUL behind every payload; the load counts it.
    observers.loadClientUserState(1, state.c_str(), state.size()); // client 1 has no user
    EXPECT_EQ("<none>", dataOf(other, "seat"));
    observers.loadClientUserState(2, state.c_str(), state.size());
    EXPECT_EQ("row 4", dataOf(wall, "seat"));
}

// An observer client started by the manager from its own block, with a
// master made by hand: client 2, the first on the master's machine.
class ObserverClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        port = quvtest::freePortBlock(4);
        ASSERT_NE(0, port);
        folder = std::make_unique<quvtest::TempDir>();
        // A name a script's string literal could not hold as it stands.
        connectionFile = folder->path() + "/the \"observer\" file\\";
        std::ofstream(connectionFile) << "# A connection\n# generated by quvconnect 1.0\nthis is no script\n";

        QuvSharedBlockRecord record;
        record.port = static_cast<std::int16_t>(port);
        record.flags = QuvSharedBlockRecord::FLAG_VALID | QuvSharedBlockRecord::FLAG_SYNC |
                       QuvSharedBlockRecord::FLAG_OBSERVER | QuvSharedBlockRecord::FLAG_SHOW_REPRESENTATION;
        record.clientIndex = 2;
        record.masterAddress = 0x7F000001;
        record.clientNames[0] = u"head";
        record.connectTimeout = 10000;
        record.frameTimeout = 2000;
        record.syncTimeout = 2000;
        record.observerFile = quv::toWide(connectionFile);
        record.info.displayName = "wall";
        quv::ipc::SharedMemoryOptions options;
        options.existing = quv::ipc::ExistingObject::Replace;
        options.unlinkOnClose = quv::ipc::UnlinkOnClose::Always;
        block = quv::ipc::SharedMemory::open(QuvSharedBlockRecord::clientBlockName(quv::ipc::currentProcessId()),
                                             QuvSharedBlockRecord::SIZE, options);
        ASSERT_NE(nullptr, block);
        record.encode(static_cast<unsigned char*>(block->data()));

        auto connecting = std::async(std::launch::async, [&] { return master.connect("127.0.0.1", port + 2, 10000); });
        ASSERT_TRUE(manager().startup(0x100, folder->path() + "/w.py"));
        ASSERT_TRUE(connecting.get());
        std::string init = master.read(QuvClusterClientInit::SIZE, 5000);
        ASSERT_EQ(QuvClusterClientInit::SIZE, init.size());
    }
    void TearDown() override { manager().shutdown(); }

    static PyClusterManager& manager() { return PyClusterManager::instance(); }

    // The next message the client sent, with its payload; kind 0 when none came.
    QuvClusterClientMessage nextMessage(std::string& payload)
    {
        std::string header = master.read(QuvClusterClientMessage::SIZE, 2000);
        if (header.size() != QuvClusterClientMessage::SIZE)
            return QuvClusterClientMessage();
        QuvClusterClientMessage message =
            QuvClusterClientMessage::decode(reinterpret_cast<const unsigned char*>(header.data()));
        payload = message.length ? master.read(message.length, 2000) : std::string();
        return message;
    }

    unsigned short port = 0;
    std::unique_ptr<quvtest::TempDir> folder;
    std::string connectionFile;
    std::unique_ptr<quv::ipc::SharedMemory> block;
    quvtest::FakeClusterMaster master;
};

TEST_F(ObserverClientTest, ItRunsUnsynchronisedInItsOwnContextWithAUserMaster)
{
    EXPECT_EQ(PyClusterManager::ROLE_CLIENT, manager().role());
    EXPECT_FALSE(manager().frameSynchronised());
    const int observerContext = engine().Context_Get();
    EXPECT_NE(0, observerContext);
    EXPECT_EQ(observerContext, engine().Context_GetController());
    ASSERT_GE(manager().masterUserId(), 0);
    EXPECT_EQ(std::vector<int>({manager().masterUserId()}), usersNamed("Master"));
    EXPECT_GE(engine().User_GetTracker(engine().User_GetMain(), "head"), 0);

    // The queries of a client: no observer clients, no users of clients.
    EXPECT_EQ("[]", query(10));
    EXPECT_EQ("0", query(9));
    EXPECT_EQ(std::to_string(manager().masterUserId()), query(11));
    EXPECT_EQ("-1", query(12, 4));
    EXPECT_EQ("", query(3, 4));
}

TEST_F(ObserverClientTest, CommandNinetyTwoAddsUsersAndLoadsTheMainUsersStateIntoMasterToo)
{
    const int observerContext = engine().Context_Get();
    const int masterUser = manager().masterUserId();
    engine().Context_Set(0); // where the master's commands run
    auto message = [](int param1, int param2, const std::string& bytes) {
        QuvCommandRecord record;
        record.command = 92;
        record.param1 = param1;
        record.param2 = param2;
        record.message = bytes.c_str();
        record.messageSize = static_cast<std::int32_t>(bytes.size());
        manager().handleMasterMessage(record);
    };
    message(5, 0, std::string("Wall\0", 5));
    EXPECT_EQ(1u, usersNamed("Wall").size());

    const int main = engine().User_GetMain();
    const int other = engine().User_Add("other", 1);
    const int scratch = engine().User_Add("scratch", 1);
    setData(scratch, "seat", "row 4");
    message(4, main, stateOf(scratch));
    setData(scratch, "seat", "row 9");
    message(4, other, stateOf(scratch));
    EXPECT_EQ("row 4", dataOf(main, "seat"));
    EXPECT_EQ("row 9", dataOf(other, "seat"));
    EXPECT_EQ(0, engine().Context_Get());
    engine().Context_Set(observerContext);
    EXPECT_EQ("row 4", dataOf(masterUser, "seat"));
}

TEST_F(ObserverClientTest, CommandTwoNinetyNineSwitchesTheForwardingOfAnEvent)
{
    auto forward = [](int eventId, int priority, float on) {
        QuvCommandRecord record;
        record.command = 299;
        record.param1 = eventId;
        record.param2 = priority;
        record.x = on;
        manager().setForwardedEvent(record);
    };
    auto pressKey = [](int key) {
        quv::Event event(KEYDOWN_EVENT);
        event.setValue<int>("key", key);
        engine().Event_Trigger(event);
    };
    std::string payload;
    forward(39, 0, 1.0f); // no client event has that id
    forward(-1, 0, 1.0f);
    pressKey('a');
    forward(KEYDOWN_EVENT, 0, 1.0f);
    pressKey('b');
    forward(KEYDOWN_EVENT, 0, 0.0f);
    pressKey('c');

    QuvClusterClientMessage message = nextMessage(payload);
    EXPECT_EQ(QuvClusterClientMessage::KIND_EVENT, message.kind);
    EXPECT_EQ(2u, message.clientIndex);
    EXPECT_EQ(static_cast<std::uint32_t>(KEYDOWN_EVENT), message.eventId);
    EXPECT_EQ('b', message.values[0]);
    EXPECT_EQ(0u, nextMessage(payload).kind) << "only 'b' is forwarded";
}

TEST_F(ObserverClientTest, EveryFrameItReportsItsViewAndItsMainUsersState)
{
    setData(engine().User_GetMain(), "seat", "row 4");
    engine().View_SetTranslation(0, 1.0f, 2.0f, 3.0f, 0, 0);
    // The main user's head follows view 0.
    const std::string state = stateOf(engine().User_GetMain());
    EXPECT_NE(std::string::npos, state.find(std::string("head\0\0\0\x80?\0\0\0@\0\0@@", 17))) << "head at (1, 2, 3)";
    float position[3];
    float rotation[4];
    engine().View_GetTranslation(0, position);
    engine().View_GetRotationQuat(0, rotation, 2);
    manager().frameStep();

    std::string payload;
    QuvClusterClientMessage view = nextMessage(payload);
    EXPECT_EQ(QuvClusterClientMessage::KIND_VIEW, view.kind);
    EXPECT_EQ(2u, view.clientIndex);
    EXPECT_EQ(std::vector<float>({position[0], position[1], position[2], rotation[0], rotation[1], rotation[2],
                                  rotation[3]}),
              std::vector<float>(view.reals, view.reals + 7));
    QuvClusterClientMessage user = nextMessage(payload);
    EXPECT_EQ(QuvClusterClientMessage::KIND_USER_STATE, user.kind);
    EXPECT_EQ(state + '\0', payload);
}

TEST_F(ObserverClientTest, AGeneratedConnectionFileReachesQuvconnectByItsPathOnce)
{
    engine().Context_Set(0);
    manager().runObserverScript();
    manager().runObserverScript();
    EXPECT_EQ(0, engine().Context_Get());
    PyObject* calls = PyObject_GetAttrString(PyImport_AddModule("quvconnect"), "calls");
    ASSERT_NE(nullptr, calls);
    ASSERT_EQ(1, PyList_Size(calls));
    EXPECT_STREQ(connectionFile.c_str(), PyUnicode_AsUTF8(PyList_GetItem(calls, 0)));
    Py_DECREF(calls);
    PyObject* observer = PyDict_GetItemString(PyImport_GetModuleDict(), "__observer__");
    ASSERT_NE(nullptr, observer);
    QuvPython::PyRef file(PyObject_GetAttrString(observer, "__file__"));
    ASSERT_TRUE(file);
    EXPECT_STREQ("<string>", PyUnicode_AsUTF8(file.get()));
}

TEST(ClusterObserverClient, AConnectionFileOfAnyOtherKindRunsAsAScript)
{
    quvtest::TempDir folder;
    const std::string path = folder.path() + "/connect.py";
    std::ofstream(path) << "import quv\nran_as = __file__\nran_in = quv.__name__\n";
    ClusterObserverClient client;
    client.start(quv::toWide(path));
    const int observerContext = client.context();
    engine().Context_Set(0);
    client.runConnectionFile();
    EXPECT_EQ(0, engine().Context_Get());
    EXPECT_NE(0, observerContext);
    PyObject* observer = PyDict_GetItemString(PyImport_GetModuleDict(), "__observer__");
    ASSERT_NE(nullptr, observer);
    QuvPython::PyRef ranAs(PyObject_GetAttrString(observer, "ran_as"));
    ASSERT_TRUE(ranAs);
    EXPECT_EQ(path, PyUnicode_AsUTF8(ranAs.get()));
    EXPECT_FALSE(ClusterObserverClient::isGeneratedFile(path));
}

} // namespace
