#pragma once
// Helpers of the avatar tests: the fixture character written into a fresh
// folder, avatars added from it, their models stepped by hand, and a handler
// that records the animation events.

#include "anim/QuvAvatar.h"
#include "core/Event.h"
#include "core/EventHandler.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace avatartest {

// The avatar of the id in the current context; null for none.
inline QuvAvatar* avatarOf(int id)
{
    return dynamic_cast<QuvAvatar*>(QuvEngineState::get().context().nodes.get(id));
}

// Records the avatar id, animation and trigger of each animation event.
class AnimationEvents : public quv::EventHandler
{
public:
    struct Entry
    {
        int event;
        int avatar;
        int animation;
        bool user;
        bool operator==(const Entry& o) const
        {
            return event == o.event && avatar == o.avatar && animation == o.animation && user == o.user;
        }
    };
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        entries.push_back(Entry{event.id, event.getValueOr<int>("id", -100), event.getValueOr<int>("animation", -100),
                                event.getValueOr<bool>("userTriggered", false)});
    }
    std::vector<Entry> entries;
};

inline std::ostream& operator<<(std::ostream& out, const AnimationEvents::Entry& e)
{
    return out << "{event " << e.event << ", avatar " << e.avatar << ", animation " << e.animation << ", "
               << (e.user ? "user" : "not user") << "}";
}

// A test with the fixture character in a folder of its own.
class AvatarTest : public ::testing::Test
{
protected:
    void SetUp() override { path = quvtest::writeFixtureCharacter(folder.path()); }

    // An avatar of the fixture in scene 0; its id.
    int addAvatar(int flags = 0) { return engine().AddAvatar(0, -1, path.c_str(), flags); }
    static Quv& engine() { return *Quv::instance(); }
    // Steps the avatar's model by the seconds.
    static void step(int id, float seconds) { avatarOf(id)->getCharacterModel()->update(seconds); }

    quvtest::TempDir folder;
    std::string path;
};

} // namespace avatartest
