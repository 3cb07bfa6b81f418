#include "render/QuvUserData.h"

#include "render/QuvUserState.h"

#include <cstdint>

namespace {

const char* const kOrigin = "origin";

} // namespace

QuvUserData::QuvUserData(unsigned flags, const std::string& name, osg::Group* root)
    : _flags(flags), _name(name), _root(root), _origin(new QuvUserTransform)
{
}

QuvUserData::~QuvUserData()
{
    for (auto& entry : _trackers)
        entry.second->clearOwner();
    _trackers.clear();
    _data.clear();
    _origin = nullptr;
    _root = nullptr;
}

// --- Trackers ---

QuvUserTracker* QuvUserData::getOrCreateTracker(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto found = _trackers.find(name);
    if (found != _trackers.end())
        return found->second.get();
    osg::ref_ptr<QuvUserTransform> transform = name == kOrigin ? _origin.get() : new QuvUserTransform;
    if (transform != _origin)
        _origin->addChild(transform.get());
    transform->setName(name);
    transform->setDataVariance(osg::Object::DYNAMIC);
    osg::ref_ptr<QuvUserTracker> tracker = new QuvUserTracker(this, transform.get());
    _trackers[name] = tracker;
    return tracker.get();
}

QuvUserTracker* QuvUserData::getTracker(const std::string& name)
{
    if (_flags & 1)
        return getOrCreateTracker(name);
    auto found = _trackers.find(name);
    return found == _trackers.end() ? nullptr : found->second.get();
}

QuvUserTracker* QuvUserData::setTracker(const std::string& name, quv::Linkable* source, int mode)
{
    if (!source)
    {
        auto found = _trackers.find(name);
        if (found != _trackers.end())
        {
            // The tracker may live on in the linkable table, past this record.
            found->second->clearOwner();
            _trackers.erase(found);
        }
        return nullptr;
    }
    QuvUserTracker* tracker = getOrCreateTracker(name);
    if (tracker)
        tracker->setSource(source, mode);
    return tracker;
}

void QuvUserData::updateTrackers()
{
    for (auto& entry : _trackers)
        entry.second->update();
}

void QuvUserData::eraseTracker(const QuvUserTracker* tracker)
{
    for (auto it = _trackers.begin(); it != _trackers.end();)
        it = it->second.get() == tracker ? _trackers.erase(it) : std::next(it);
}

// --- State record ---

const unsigned char* QuvUserData::saveState(unsigned& size)
{
    _stateBuffer.clear();
    QuvUserStateWriter out(_stateBuffer);
    out.u32(static_cast<std::uint32_t>(_trackers.size()));
    for (auto& entry : _trackers)
    {
        out.text(entry.first);
        float position[3];
        float orientation[4];
        entry.second->getPosition(position, 0);
        entry.second->getOrientation(orientation, 0);
        for (float value : position)
            out.f32(value);
        for (float value : orientation)
            out.f32(value);
    }
    out.u32(static_cast<std::uint32_t>(_data.size()));
    for (const auto& entry : _data)
    {
        out.text(entry.first);
        out.u32(static_cast<std::uint32_t>(entry.second.size()));
        out.bytes(entry.second.data(), entry.second.size());
    }
    size = static_cast<unsigned>(_stateBuffer.size());
    return _stateBuffer.data();
}

bool QuvUserData::loadState(const unsigned char* data, unsigned size)
{
    if (!data || size <= 3)
        return false;
    QuvUserStateReader in(data, size);
    std::uint32_t trackers = 0;
    in.u32(trackers);
    for (std::uint32_t i = 0; i < trackers; ++i)
    {
        std::string name;
        if (!in.text(name) || in.remaining() < 28)
            return false;
        float pose[7];
        for (float& value : pose)
            in.f32(value);
        // An empty name names no transform; its pose is read past and dropped.
        if (QuvUserTracker* tracker = getOrCreateTracker(name))
        {
            tracker->setPosition(pose[0], pose[1], pose[2], 0);
            tracker->setOrientation(pose[3], pose[4], pose[5], pose[6], 0);
            tracker->update();
        }
    }
    std::uint32_t blocks = 0;
    if (!in.u32(blocks))
        return false;
    for (std::uint32_t i = 0; i < blocks; ++i)
    {
        std::string key;
        if (!in.text(key))
            return false;
        std::vector<unsigned char>& block = _data[key];
        std::uint32_t length = 0;
        std::vector<unsigned char> bytes;
        if (!in.u32(length) || !in.bytes(bytes, length))
            return false;
        block.swap(bytes);
    }
    return true;
}

// --- Data blocks ---

void QuvUserData::setData(const std::string& key, const unsigned char* bytes, unsigned size)
{
    if (!bytes || size == 0)
    {
        _data.erase(key);
        return;
    }
    _data[key].assign(bytes, bytes + size);
}

const unsigned char* QuvUserData::getData(const std::string& key, unsigned& size) const
{
    auto found = _data.find(key);
    if (found == _data.end())
    {
        size = 0;
        return nullptr;
    }
    size = static_cast<unsigned>(found->second.size());
    return found->second.data();
}
