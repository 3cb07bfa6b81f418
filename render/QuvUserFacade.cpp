#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvUser.h"

namespace {

// The user of the id, or null when the slot is empty, out of range or no user.
QuvUser* findUser(int id)
{
    QuvNode* node = engineContext().nodes.get(id);
    return node && node->GetType() == 21 ? dynamic_cast<QuvUser*>(node) : nullptr;
}

std::string text(const char* value) { return value ? value : ""; }

} // namespace

int Quv::User_Add(const char* name, unsigned flags)
{
    osg::ref_ptr<QuvUser> user = new QuvUser(text(name), flags);
    return AddNode(user.get(), 0, -1);
}

int Quv::User_GetMain()
{
    return engineContext().mainUser;
}

const char* Quv::User_GetName(int user)
{
    QuvUser* found = findUser(user);
    return found ? found->GetName().c_str() : nullptr;
}

namespace {

// The tracker's linkable id; a tracker without one enters the linkable table
// and the current resource context first. -1 for no tracker.
int trackerId(Quv& engine, QuvUserTracker* tracker)
{
    if (!tracker)
        return -1;
    if (tracker->GetID() == -1)
    {
        engineContext().linkables.addObject(tracker);
        engine.ResourceContext_AddResource(tracker);
    }
    return tracker->GetID();
}

} // namespace

int Quv::User_SetTracker(int user, const char* name, quv::Linkable* source, int mode)
{
    QuvUser* found = findUser(user);
    return found ? trackerId(*this, found->getUserData().setTracker(text(name), source, mode)) : -1;
}

int Quv::User_GetTracker(int user, const char* name)
{
    QuvUser* found = findUser(user);
    return found ? trackerId(*this, found->getUserData().getTracker(text(name))) : -1;
}

void Quv::User_SetData(int user, const char* key, const unsigned char* data, unsigned size)
{
    if (QuvUser* found = findUser(user))
        found->getUserData().setData(text(key), data, size);
}

const unsigned char* Quv::User_GetData(int user, const char* key, unsigned& size)
{
    size = 0;
    QuvUser* found = findUser(user);
    return found ? found->getUserData().getData(text(key), size) : nullptr;
}

const unsigned char* Quv::User_SaveState(int user, unsigned& size)
{
    size = 0;
    QuvUser* found = findUser(user);
    return found ? found->getUserData().saveState(size) : nullptr;
}

bool Quv::User_LoadState(int user, const unsigned char* data, unsigned size)
{
    QuvUser* found = findUser(user);
    return found && found->getUserData().loadState(data, size);
}
