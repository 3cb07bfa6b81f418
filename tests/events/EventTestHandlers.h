#pragma once
// Handlers and a callback shared by the event tests.

#include "core/Event.h"
#include "core/EventHandler.h"
#include "events/QuvEventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eventtest {

using Log = std::vector<std::string>;

// Appends its label to the log on every call, then runs its action. With
// logRelease set, its destructor appends "~" + label, so a test sees exactly
// when the last reference went.
class RecordingHandler : public quv::EventHandler
{
public:
    using Action = std::function<void(const quv::Event&)>;

    RecordingHandler(Log* log, std::string label, Action action = {})
        : action(std::move(action)), _log(log), _label(std::move(label))
    {
    }

    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        ++calls;
        lastId = event.id;
        if (_log)
            _log->push_back(_label);
        if (action)
            action(event);
    }

    Action action;
    bool logRelease = false;
    int calls = 0;
    int lastId = -1;

protected:
    ~RecordingHandler() override
    {
        if (logRelease && _log)
            _log->push_back("~" + _label);
    }

private:
    Log* _log;
    std::string _label;
};

// Records each dispatch; passes it on to the target unless forward is false.
class RecordingCallback : public QuvEventManager::Callback
{
public:
    struct Call
    {
        int eventId;
        quv::EventHandler* target;
        int kind;
    };

    void dispatch(const quv::Event& event, quv::EventHandler* target, int kind) override
    {
        calls.push_back({event.id, target, kind});
        if (beforeForward)
            beforeForward();
        if (forward)
            target->handleEvent(event);
    }

    std::vector<Call> calls;
    bool forward = true;
    std::function<void()> beforeForward;
};

// Leaves the process-wide hub as it found it: no lists, nothing posted, no
// callback.
class HubTest : public ::testing::Test
{
protected:
    static QuvEventManager& hub() { return QuvEventManager::get(); }

    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        hub().clearHandlers();
        hub().setCallback(nullptr);
    }

    // Outlives every handler a test leaves with the hub: TearDown releases them.
    Log log;
};

} // namespace eventtest
