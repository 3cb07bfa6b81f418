#include "render/QuvUser.h"

#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"

#include <set>

namespace {

// Never destroyed: an engine that is not shut down releases its users while
// the process's statics go, possibly after this set would have gone.
std::set<QuvUser*>& allUsers()
{
    static auto* users = new std::set<QuvUser*>;
    return *users;
}

} // namespace

QuvUser::QuvUser(const std::string& name, unsigned flags)
{
    SetObjectName("User");
    _data = std::make_unique<QuvUserData>(flags, name, _transform.get());
    _data->getOrCreateTracker("origin");
    _data->getOrCreateTracker("head");
    _model = _data->getOrigin();
    allUsers().insert(this);
}

QuvUser::~QuvUser()
{
    allUsers().erase(this);
    _data.reset();
}

void QuvUser::AddChildNode(osg::Node* child, const char* name)
{
    if (name && *name)
        _data->getOrCreateTracker(name);
    QuvNode::AddChildNode(child, name);
}

void QuvUser::getTrackers(std::vector<osg::ref_ptr<quv::Linkable>>& trackers) const
{
    for (const auto& entry : _data->getTrackers())
        trackers.push_back(entry.second.get());
}

void QuvUser::updateAll()
{
    QuvClusterHandler* cluster = QuvGlobalState::get().getClusterHandler();
    // A copy, each user looked up again before its turn: a tracker's source
    // may run code that ends a user.
    const std::set<QuvUser*> users = allUsers();
    for (QuvUser* user : users)
    {
        if (!allUsers().count(user))
            continue;
        user->_data->updateTrackers();
        if (!cluster)
            continue;
        unsigned size = 0;
        const unsigned char* state = user->_data->saveState(size);
        if (state && size)
            cluster->sendUserState(static_cast<unsigned>(user->GetID()), reinterpret_cast<const char*>(state), size);
    }
}
