#include "scene/QuvLightHandler.h"

#include "scene/QuvLight.h"

#include <osg/LightSource>
#include <osg/Notify>

#include <array>
#include <atomic>

namespace {

std::atomic<QuvLightHandler*> s_handler{nullptr};

using Lock = std::lock_guard<std::recursive_mutex>;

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
    Lock lock(_lock);
    for (QuvLight* light : _groups[_activeGroup])
        light->setGroupActive(false);
    _activeGroup = group;
    for (QuvLight* light : _groups[group])
        light->setGroupActive(true);
}

int QuvLightHandler::getActiveGroup() const
{
    Lock lock(_lock);
    return _activeGroup;
}

void QuvLightHandler::addToGroup(QuvLight* light, int group)
{
    Lock lock(_lock);
    _groups[group].push_back(light);
    if (group == _activeGroup)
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

QuvLight* QuvLightHandler::findOrCreateLight(osg::LightSource* lightSource)
{
    Lock lock(_lock);
    auto waiting = _waiting.find(lightSource);
    if (waiting != _waiting.end())
        return waiting->second.get();
    for (const auto& group : _groups)
        for (QuvLight* light : group.second)
            if (light->getLightSource() == lightSource)
                return light;
    osg::ref_ptr<QuvLight> light = new QuvLight(_activeGroup, lightSource);
    lightSource->addObserver(this);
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
    osg::ref_ptr<QuvLight> light;
    {
        Lock lock(_lock);
        // A light of an inactive group has detached its osg::Light from the
        // source, which must not hide the light from a script.
        bool known = _waiting.count(lightSource) != 0;
        for (const auto& group : _groups)
            for (QuvLight* member : group.second)
                known = known || member->getLightSource() == lightSource;
        if (!known && !lightSource->getLight())
            return nullptr;
        light = findOrCreateLight(lightSource);
    }
    releaseLight(light.get());
    return light;
}

void QuvLightHandler::releaseLight(QuvLight* light)
{
    if (!light)
        return;
    osg::ref_ptr<QuvLight> released;
    {
        Lock lock(_lock);
        for (auto entry = _waiting.begin(); entry != _waiting.end(); ++entry)
            if (entry->second == light)
            {
                entry->first->removeObserver(this);
                released.swap(entry->second);
                _waiting.erase(entry);
                break;
            }
        light->adoptLightSource();
    }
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
    osg::ref_ptr<QuvLight> released;
    {
        Lock lock(_lock);
        auto entry = findWaiting(object);
        if (entry == _waiting.end())
            return;
        released.swap(entry->second);
        _waiting.erase(entry);
    }
    released->forgetLightSource();
}

void QuvLightHandler::clear()
{
    WaitingLights released;
    {
        Lock lock(_lock);
        for (const auto& entry : _waiting)
            entry.first->removeObserver(this);
        released.swap(_waiting);
        _groups.clear();
    }
}
