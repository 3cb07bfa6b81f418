#include "scene/QuvLightHandler.h"

#include "scene/QuvLight.h"

#include <osg/LightSource>
#include <osg/Notify>

#include <array>
#include <atomic>
#include <vector>

namespace {

std::atomic<QuvLightHandler*> s_handler{nullptr};

using Lock = std::lock_guard<std::mutex>;

} // namespace

QuvLightHandler& QuvLightHandler::instance()
{
    static QuvLightHandler handler;
    return handler;
}

QuvLightHandler* QuvLightHandler::find()
{
    return s_handler.load();
}

void QuvLightHandler::destroyInstance()
{
    if (QuvLightHandler* handler = find())
        handler->clear();
}

QuvLightHandler::QuvLightHandler()
{
    s_handler = this;
}

QuvLightHandler::~QuvLightHandler()
{
    clear();
    s_handler = nullptr;
}

void QuvLightHandler::setActiveGroup(int group)
{
    std::list<QuvLight*> switchedOff;
    std::list<QuvLight*> switchedOn;
    {
        Lock lock(_lock);
        switchedOff = _groups[_activeGroup];
        _activeGroup = group;
        switchedOn = _groups[group];
    }
    for (QuvLight* light : switchedOff)
        light->setGroupActive(false);
    for (QuvLight* light : switchedOn)
        light->setGroupActive(true);
}

int QuvLightHandler::getActiveGroup() const
{
    Lock lock(_lock);
    return _activeGroup;
}

void QuvLightHandler::addToGroup(QuvLight* light, int group)
{
    bool active = false;
    {
        Lock lock(_lock);
        _groups[group].push_back(light);
        active = group == _activeGroup;
    }
    if (active)
        light->setGroupActive(true);
}

void QuvLightHandler::removeFromGroup(QuvLight* light, int group)
{
    Lock lock(_lock);
    auto members = _groups.find(group);
    if (members != _groups.end())
        members->second.remove(light);
}

int QuvLightHandler::allocateLightNumber(int group)
{
    Lock lock(_lock);
    const std::list<QuvLight*>& members = _groups[group];
    std::array<bool, 8> taken{};
    for (const QuvLight* light : members)
    {
        const int number = light->GetNumber();
        if (number >= 0 && number <= 7)
            taken[number] = true;
    }
    for (int number = 1; number <= 7; ++number)
        if (!taken[number])
            return number;
    if (!taken[0])
        return 0;
    osg::notify(osg::WARN) << "** WARNING: Light group " << group << " already contains " << 8 << " lights"
                           << std::endl;
    return static_cast<int>((members.size() + 1) & 7);
}

QuvLight* QuvLightHandler::findLight(osg::LightSource* lightSource) const
{
    std::vector<QuvLight*> members;
    {
        Lock lock(_lock);
        auto waiting = _waiting.find(lightSource);
        if (waiting != _waiting.end())
            return waiting->second.get();
        for (const auto& group : _groups)
            members.insert(members.end(), group.second.begin(), group.second.end());
    }
    for (QuvLight* light : members)
        if (light->getLightSource() == lightSource)
            return light;
    return nullptr;
}

QuvLight* QuvLightHandler::findOrCreateLight(osg::LightSource* lightSource)
{
    if (QuvLight* known = findLight(lightSource))
        return known;
    osg::ref_ptr<QuvLight> light = new QuvLight(getActiveGroup(), lightSource);
    lightSource->addObserver(this);
    Lock lock(_lock);
    _waiting[lightSource] = light;
    return light.get();
}

QuvLight* QuvLightHandler::lightForSource(osg::LightSource* lightSource)
{
    if (!lightSource || !lightSource->getLight())
        return nullptr;
    return findOrCreateLight(lightSource);
}

osg::ref_ptr<QuvLight> QuvLightHandler::getLight(osg::LightSource* lightSource)
{
    if (!lightSource)
        return nullptr;
    // A light of an inactive group has detached its osg::Light from the
    // source, which must not hide the light from a script.
    if (!findLight(lightSource) && !lightSource->getLight())
        return nullptr;
    osg::ref_ptr<QuvLight> light = findOrCreateLight(lightSource);
    releaseLight(light.get());
    return light;
}

void QuvLightHandler::releaseLight(QuvLight* light)
{
    if (!light)
        return;
    osg::ref_ptr<QuvLight> released;
    osg::LightSource* source = nullptr;
    {
        Lock lock(_lock);
        for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry)
            if (entry->second == light)
            {
                source = entry->first;
                released.swap(entry->second);
                _waiting.erase(entry);
                break;
            }
    }
    if (source)
        source->removeObserver(this);
    light->adoptLightSource();
}

QuvLightHandler::WaitingLights::iterator QuvLightHandler::findWaiting(const void* object)
{
    for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry)
        if (static_cast<const osg::Referenced*>(entry->first) == object)
            return entry;
    return _waiting.end();
}

void QuvLightHandler::objectDeleted(void* object)
{
    Lock lock(_lock);
    auto entry = findWaiting(object);
    if (entry == _waiting.end())
        return;
    // Under the lock: once listed, the main thread may release it any time.
    entry->second->forgetLightSource();
    _dropped.push_back(std::move(entry->second));
    _waiting.erase(entry);
}

void QuvLightHandler::releaseDroppedLights()
{
    std::vector<osg::ref_ptr<QuvLight>> released;
    {
        Lock lock(_lock);
        released.swap(_dropped);
    }
}

void QuvLightHandler::clear()
{
    WaitingLights released;
    std::vector<osg::ref_ptr<QuvLight>> dropped;
    {
        Lock lock(_lock);
        released.swap(_waiting);
        dropped.swap(_dropped);
        _groups.clear();
    }
    for (const auto& entry : released)
        entry.first->removeObserver(this);
}
