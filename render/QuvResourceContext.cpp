#include "render/QuvResourceContext.h"

namespace {

QuvResourceContext* asContext(quv::Object* object) { return dynamic_cast<QuvResourceContext*>(object); }

} // namespace

void QuvResourceContext::SetObjectActive(bool active)
{
    if (active == _active)
        return;
    quv::Object::SetObjectActive(active);
    propagate();
}

void QuvResourceContext::addResource(quv::Object* object)
{
    if (!object)
        return;
    if (_resources.find(object) == _resources.end())
        _resources.insert(object);
    bool state = getEffectiveState();
    if (object->GetObjectActive() != state)
        object->SetObjectActive(state);
}

bool QuvResourceContext::removeResource(quv::Object* object)
{
    auto it = _resources.find(object);
    if (it == _resources.end())
        return false;
    _resources.erase(it);
    return true;
}

void QuvResourceContext::setEnabled(int value)
{
    bool enabled = value == -1 ? !_enabled : value != 0;
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    propagate();
}

void QuvResourceContext::getResources(std::list<osg::ref_ptr<quv::Object>>& out) const
{
    out.insert(out.end(), _resources.begin(), _resources.end());
}

void QuvResourceContext::collectContexts(std::list<osg::ref_ptr<QuvResourceContext>>& out)
{
    for (const auto& member : _resources)
        if (QuvResourceContext* nested = asContext(member.get()))
            nested->collectContexts(out);
    out.push_back(this);
}

std::int64_t QuvResourceContext::getResourceCount() const
{
    std::int64_t count = static_cast<std::int64_t>(_resources.size());
    for (const auto& member : _resources)
        if (QuvResourceContext* nested = asContext(member.get()))
            count += nested->getResourceCount();
    return count;
}

void QuvResourceContext::propagate()
{
    bool state = getEffectiveState();
    for (const auto& member : _resources)
        member->SetObjectActive(state);
}
