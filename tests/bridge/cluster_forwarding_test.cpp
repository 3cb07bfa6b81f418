// The cluster master's forwarding of script commands, without a network:
// the records it sends are replayed on one thread per client, as a client
// runs them, and what each reading command reads there is compared with what
// the sending thread had stored. The fill records of the side registers
// bring any set to another's values.

#include "bridge/ClusterForwarding.h"
#include "bridge/SideRegisterSet.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace QuvPython;

QuvCommandRecord rec(int command, int param1 = 0, int param2 = 0, const char* message = "", float x = 0.0f,
                     float y = 0.0f, float z = 0.0f, float q = 0.0f)
{
    QuvCommandRecord r;
    r.command = command;
    r.param1 = param1;
    r.param2 = param2;
    r.message = message;
    r.messageSize = static_cast<std::int32_t>(std::strlen(message));
    r.x = x;
    r.y = y;
    r.z = z;
    r.q = q;
    return r;
}

// ---- Fill records -------------------------------------------------------------------

// Stores the records into a fresh set.
SideRegisterSet filled(const std::vector<QuvCommandRecord>& records)
{
    SideRegisterSet set;
    for (const QuvCommandRecord& r : records)
        set.store(r);
    return set;
}

const unsigned kAllGroups = PENDING_MATRIX | PENDING_TEXT | IMAGE_GEN_NAME | CUSTOM_CHILD | UNIFORM_VALUES |
                            AVATAR_STATE | STENCIL | TEXTURE_COMBINER | BLEND;

TEST(SideRegisterFills, BringAnySetToTheValuesOfAnother)
{
    const float nan = std::nanf("");
    const std::vector<SideRegisterSet> sets = {
        SideRegisterSet(),
        filled({rec(102, 0, 0, "", 1, 2, 3, 4), rec(105, 0, 0, "", -0.0f, nan, 7, 8), rec(221, 0, 0, "key"),
                rec(165, 0, 0, "generator"), rec(168, 9, 0, "custom"), rec(265, 1, 3, "ints", 1.9f, -2.5f, 3e9f, 4),
                rec(84, 5, 6, "", 0.5f, 0.25f, 2.0f, 0.0f), rec(42, 1, 0xF0, "", 0x202, 3),
                rec(42, 2, 0x0F, "", 0x1E01, 0x1E02, 0x1E03), rec(302, 0, 0x2100, "", 1, 2, 3, 0.5f),
                rec(302, 3, 0, "", 4, 5, 6, 0.75f), rec(354, 7, 4, "", 0x302, 0x303), rec(354, 7, 6, "", 1, 0, 0, 1)}),
        filled({rec(104, 0, 0, "", 9, 9, 9, 9), rec(221, 0, 0, ""), rec(265, 3, 0, "floats", 0.1f, 0.2f, 0.3f, 0.4f),
                rec(265, 5, 0, "bools", 1, 0, 1, 0), rec(302, 1, 0x8575, "", 7, 8, 9, 0.1f),
                rec(302, 2, 0, "", 0x300, 0x301, 0x302, 0.2f)}),
        filled({rec(265, 1, 0, "ints"), rec(168, -1, 0, "")}),
    };
    for (std::size_t w = 0; w < sets.size(); ++w)
        for (std::size_t h = 0; h < sets.size(); ++h)
        {
            SideRegisterSet have = sets[h];
            for (const OwnedRecord& fill : sets[w].fillsFor(have, kAllGroups))
                EXPECT_TRUE(have.store(fill.view())) << "a fill record stores";
            EXPECT_TRUE(sets[w].fillsFor(have, kAllGroups).empty()) << "set " << h << " brought to set " << w;
            if (w == h)
            {
                EXPECT_TRUE(sets[w].fillsFor(sets[h], kAllGroups).empty()) << "nothing between equal sets";
            }
        }
    EXPECT_EQ(1u, sets[1].fillsFor(sets[3], PENDING_TEXT).size()) << "only the groups asked for";
}

TEST(SideRegisterFills, ReadersAndTakersByCommand)
{
    EXPECT_EQ(PENDING_MATRIX, SideRegistersReadBy(154));
    EXPECT_EQ(PENDING_TEXT, SideRegistersReadBy(18));
    EXPECT_EQ(UNIFORM_VALUES | PENDING_MATRIX, SideRegistersReadBy(265));
    EXPECT_EQ(0u, SideRegistersReadBy(102)) << "a pure fill reads nothing";
    EXPECT_EQ(0u, SideRegistersReadBy(6));
    EXPECT_TRUE(TakesQueuedRecord(184));
    EXPECT_FALSE(TakesQueuedRecord(325));
}

// ---- Forwarding ---------------------------------------------------------------------

// What reading commands read on one client: every record of its bit is run
// in order on one set of registers and one queue.
struct ClientRun
{
    std::map<int, std::string> readBy; // by param1 of the reading record

    void run(const std::vector<std::pair<OwnedRecord, std::uint64_t>>& sent, unsigned bit)
    {
        for (const auto& entry : sent)
        {
            if (!(entry.second & (std::uint64_t(1) << bit)))
                continue;
            const QuvCommandRecord r = entry.first.view();
            if (r.command == 325)
                queue.push_back(r.message);
            else if (r.command == 154)
                readBy[r.param1] += matrix();
            else if (r.command == 18)
                readBy[r.param1] += "text " + registers.pendingText + ";";
            else if (r.command == 184)
            {
                readBy[r.param1] += "args " + (queue.empty() ? std::string("none") : queue.front()) + ";";
                if (!queue.empty())
                    queue.pop_front();
            }
            registers.store(r);
        }
    }

    std::string matrix() const
    {
        std::string text = "matrix";
        for (float v : registers.pendingMatrix)
            text += " " + std::to_string(static_cast<int>(v));
        return text + ";";
    }

    SideRegisterSet registers;
    std::deque<std::string> queue;
};

std::string matrixText(int value)
{
    std::string text = "matrix";
    for (int i = 0; i < 16; ++i)
        text += " " + std::to_string(value);
    return text + ";";
}

class Forwarding : public ::testing::Test
{
protected:
    static constexpr std::uint64_t kClient1 = 2, kClient2 = 4;

    void send(const QuvCommandRecord& record, std::uint64_t mask = ~std::uint64_t(0))
    {
        forwarder.forwardScriptCommand(record, mask, false, kClient1 | kClient2, sink);
    }
    void sendMatrix(int value, std::uint64_t mask = ~std::uint64_t(0))
    {
        const float v = static_cast<float>(value);
        for (int row = 0; row < 4; ++row)
            send(rec(102 + row, 0, 0, "", v, v, v, v), mask);
    }
    std::vector<int> commandsSent() const
    {
        std::vector<int> commands;
        for (const auto& entry : sent)
            commands.push_back(entry.first.view().command);
        return commands;
    }
    std::map<int, std::string> readOn(unsigned bit) const
    {
        ClientRun client;
        client.run(sent, bit);
        return client.readBy;
    }

    ClusterForwarder forwarder;
    std::mutex sentLock;
    std::vector<std::pair<OwnedRecord, std::uint64_t>> sent;
    ClusterSend sink = [this](const QuvCommandRecord& record, std::uint64_t mask, bool) {
        std::lock_guard<std::mutex> hold(sentLock);
        sent.emplace_back(OwnedRecord(record), mask);
    };
};

// Two script threads that hand over to each other between their fills and
// the commands that read them.
TEST_F(Forwarding, ClientsReadWhatTheSendingThreadStoredWhenThreadsInterleave)
{
    std::mutex lock;
    std::condition_variable turn;
    int step = 0;
    const auto waitFor = [&](int wanted) {
        std::unique_lock<std::mutex> hold(lock);
        turn.wait(hold, [&] { return step == wanted; });
    };
    const auto handOver = [&] {
        std::lock_guard<std::mutex> hold(lock);
        ++step;
        turn.notify_all();
    };
    const auto fill = [&](int value, const char* text, const char* args) {
        sendMatrix(value);
        send(rec(221, 0, 0, text));
        send(rec(325, 0, 0, args));
    };
    const auto read = [&](int id) {
        send(rec(154, id));
        send(rec(18, id));
        send(rec(184, id));
    };
    std::thread first([&] {
        fill(1, "first text", "first args");
        handOver();
        waitFor(2);
        read(1);
    });
    std::thread second([&] {
        waitFor(1);
        fill(2, "second text", "second args");
        read(2);
        handOver();
    });
    first.join();
    second.join();

    for (unsigned bit : {1u, 2u})
    {
        const std::map<int, std::string> read = readOn(bit);
        EXPECT_EQ(matrixText(1) + "text first text;args first args;", read.at(1)) << "client bit " << bit;
        EXPECT_EQ(matrixText(2) + "text second text;args second args;", read.at(2)) << "client bit " << bit;
    }
}

TEST_F(Forwarding, OneThreadsRecordsGoAsTheyCameAndAQueuedRecordWithItsTaker)
{
    sendMatrix(3);
    send(rec(221, 0, 0, "text"));
    send(rec(325, 0, 0, "args"));
    send(rec(6, 1, 0));
    send(rec(154, 1));
    send(rec(18, 1));
    send(rec(184, 1));
    send(rec(154, 2));
    EXPECT_EQ((std::vector<int>{102, 103, 104, 105, 221, 6, 154, 18, 325, 184, 154}), commandsSent());
}

// Masks give clients registers of their own: each keeps what its records
// stored, and a command for both reads each client's own.
TEST_F(Forwarding, EachClientReadsWhatTheRecordsOfItsMaskStored)
{
    sendMatrix(4, kClient1);
    sendMatrix(5, kClient2);
    send(rec(154, 1), kClient1 | kClient2);
    EXPECT_EQ(9u, sent.size()) << "no fill added";
    EXPECT_EQ(matrixText(4), readOn(1).at(1));
    EXPECT_EQ(matrixText(5), readOn(2).at(1));
}

// A transform the engine forwards fills the clients' matrix with its own
// rows; the script's next reading command gets the script's rows back.
TEST_F(Forwarding, TheEnginesRecordsLeaveTheScriptsRegistersAsTheScriptStoredThem)
{
    sendMatrix(6);
    for (int row = 0; row < 4; ++row)
        forwarder.forwardEngineRecord(rec(102 + row, 0, 0, "", 7, 7, 7, 7), ~std::uint64_t(0), false,
                                      kClient1 | kClient2, sink);
    forwarder.forwardEngineRecord(rec(154, 2), ~std::uint64_t(0), false, kClient1 | kClient2, sink);
    send(rec(154, 1));
    const std::map<int, std::string> read = readOn(1);
    EXPECT_EQ(matrixText(7), read.at(2));
    EXPECT_EQ(matrixText(6), read.at(1));
}

} // namespace
