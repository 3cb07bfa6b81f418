// A client's forwarder of events: the exact message each event of the
// forwarded table becomes, and the events that send nothing.

#include "cluster/PyClusterClientEventHandler.h"
#include "core/Event.h"
#include "tests/cluster/ClusterBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using clustertest::hex;

namespace {

// The messages the forwarder sends, each as it goes on the wire (header,
// payload, NUL), with the client index left 0.
struct Sent
{
    std::vector<std::string> messages;
    PyClusterClientEventHandler::Sink sink()
    {
        return [this](const QuvClusterClientMessage& message, const unsigned char* payload, std::size_t size) {
            std::vector<unsigned char> bytes;
            appendClientMessage(bytes, message, payload, size);
            messages.push_back(hex(bytes));
        };
    }
};

quv::Event event(int id, const std::function<void(quv::Event&)>& fill)
{
    quv::Event e(id);
    fill(e);
    return e;
}

const std::string ZERO4 = "00 00 00 00";
const std::string TAIL = "00 00 00 00 00 00 00 00 00 00 00 00";

// The 72 bytes of an event message: index 0, no payload unless given.
std::string message(int id, const std::string& length, const std::string& a, const std::string& b,
                    const std::string& c, const std::string& d, const std::string& e, const std::string& f,
                    const std::string& g)
{
    char eventId[16];
    std::snprintf(eventId, sizeof eventId, "%02x 00 00 00", id);
    return ZERO4 + " " + length + " 01 00 00 00 " + eventId + " " + a + " " + b + " " + c + " " + ZERO4 + " " + d +
           " " + e + " " + f + " " + g + " " + ZERO4 + " " + ZERO4 + " " + ZERO4 + " " + TAIL;
}

TEST(PyClusterClientEventHandler, EachForwardedEventBecomesItsMessage)
{
    const std::string Z = ZERO4;
    struct Case
    {
        quv::Event input;
        std::string expected;
    };
    const Case cases[] = {
        {event(0, [](quv::Event& e) { e.setValue<int>("key", 65); }), message(0, Z, "41 00 00 00", Z, Z, Z, Z, Z, Z)},
        {event(1, [](quv::Event& e) { e.setValue<int>("key", 0x1001); }),
         message(1, Z, "01 10 00 00", Z, Z, Z, Z, Z, Z)},
        {event(2, [](quv::Event& e) { e.setValue<int>("button", 4); }), message(2, Z, "04 00 00 00", Z, Z, Z, Z, Z, Z)},
        {event(3, [](quv::Event& e) { e.setValue<int>("button", 1); }), message(3, Z, "01 00 00 00", Z, Z, Z, Z, Z, Z)},
        {event(4, [](quv::Event& e) { e.setValue<double>("elapsed", -2.0); }),
         message(4, Z, Z, Z, Z, "00 00 00 c0", Z, Z, Z)},
        {event(9, [](quv::Event& e) {
             e.setValue<int>("id", 7);
             e.setValue<int>("button", 1);
         }),
         message(9, Z, "07 00 00 00", "01 00 00 00", Z, Z, Z, Z, Z)},
        {event(10, [](quv::Event& e) {
             e.setValue<int>("id", 7);
             e.setValue<float>("pos", 0.5f);
         }),
         message(10, Z, "07 00 00 00", Z, Z, "00 00 00 3f", Z, Z, Z)},
        {event(16, [](quv::Event& e) {
             e.setValue<int>("id", 7);
             e.setValue<int>("oldSel", 1);
             e.setValue<int>("newSel", -1);
         }),
         message(16, Z, "07 00 00 00", "01 00 00 00", "ff ff ff ff", Z, Z, Z, Z)},
        {event(17, [](quv::Event& e) {
             e.setValue<int>("dx", 640);
             e.setValue<int>("dy", 480);
         }),
         message(17, Z, "80 02 00 00", "e0 01 00 00", Z, Z, Z, Z, Z)},
        {event(23, [](quv::Event& e) {
             e.setValue<float>("x", 0.25f);
             e.setValue<float>("y", 0.75f);
             e.setValue<int>("dx", 3);
             e.setValue<int>("dy", -1);
         }),
         message(23, Z, Z, Z, Z, "00 00 80 3e", "00 00 40 3f", "00 00 40 40", "00 00 80 bf")},
        {event(30, [](quv::Event& e) { e.setValue<int>("button", 2); }), message(30, Z, "02 00 00 00", Z, Z, Z, Z, Z, Z)},
        // The euro sign's three UTF-8 bytes; the fourth stays 0.
        {event(32, [](quv::Event& e) {
             e.setValue<int>("key", 0xAC82E2);
             e.setValue<double>("time", 1.5);
         }),
         message(32, Z, "e2 82 ac 00", Z, Z, "00 00 c0 3f", Z, Z, Z)},
    };
    for (const Case& c : cases)
    {
        Sent sent;
        PyClusterClientEventHandler forwarder(sent.sink());
        forwarder.handleEvent(c.input);
        ASSERT_EQ(1u, sent.messages.size()) << c.input.id;
        EXPECT_EQ(c.expected, sent.messages[0]) << c.input.id;
    }
}

TEST(PyClusterClientEventHandler, ATextBoxCarriesBothTextsAndOthersSendNothing)
{
    Sent sent;
    PyClusterClientEventHandler forwarder(sent.sink());
    forwarder.handleEvent(event(15, [](quv::Event& e) {
        e.setValue<int>("id", 3);
        e.setValue<int>("key", 13);
        e.setValue<const char*>("oldText", "ab");
        e.setValue<const char*>("newText", "abc");
    }));
    forwarder.handleEvent(quv::Event(36));
    for (int other : {5, 13, 19, 31, 35, 38})
        forwarder.handleEvent(quv::Event(other));
    ASSERT_EQ(2u, sent.messages.size());
    EXPECT_EQ(message(15, "07 00 00 00", "03 00 00 00", "0d 00 00 00", ZERO4, ZERO4, ZERO4, ZERO4, ZERO4) +
                  " 61 62 1f 61 62 63 00",
              sent.messages[0]);
    std::string activate = "00 00 00 00 00 00 00 00 02 00 00 00";
    for (int i = 0; i < 60; ++i)
        activate += " 00";
    EXPECT_EQ(activate, sent.messages[1]);
}

} // namespace
