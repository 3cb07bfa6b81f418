#include "events/plugins/QuvHookManager.h"

#include <set>

void QuvHookManager::setAction(int kind, quv::HookAction* action)
{
    std::lock_guard<std::recursive_mutex> lock(_chainMutex);
    if (kind == 1 && _swapAction.get() != action)
        _swapAction = action;
}

quv::HookAction* QuvHookManager::getAction(int kind) const
{
    std::lock_guard<std::recursive_mutex> lock(_chainMutex);
    return kind == 1 ? _swapAction.get() : nullptr;
}

bool QuvHookManager::inChain(const quv::Hook* first, const quv::Hook* hook)
{
    for (const quv::Hook* link = first; link; link = link->getNext())
        if (link == hook)
            return true;
    return false;
}

bool QuvHookManager::bringsChainMember(const quv::Hook* first, const quv::Hook* hook)
{
    std::set<const quv::Hook*> seen;
    for (const quv::Hook* link = hook; link; link = link->getNext())
        if (!seen.insert(link).second || inChain(first, link))
            return true;
    return false;
}

void QuvHookManager::linkBehind(quv::Hook* anchor, quv::Hook* hook)
{
    osg::ref_ptr<quv::Hook> next = anchor->getNext();
    if (next)
        linkBehind(hook, next.get());
    anchor->setNext(hook);
}

bool QuvHookManager::addHook(int kind, quv::Hook* hook)
{
    std::lock_guard<std::recursive_mutex> lock(_chainMutex);
    quv::HookAction* action = getAction(kind);
    if (!action || !hook)
        return false;
    quv::Hook* first = action->getFirstHook();
    if (!first)
    {
        if (bringsChainMember(nullptr, hook))
            return false;
        action->setFirstHook(hook);
        return true;
    }
    if (bringsChainMember(first, hook))
        return false;
    linkBehind(first, hook);
    return true;
}

bool QuvHookManager::removeHook(int kind, quv::Hook* hook)
{
    std::lock_guard<std::recursive_mutex> lock(_chainMutex);
    quv::HookAction* action = getAction(kind);
    if (!action || !hook || !action->getFirstHook())
        return false;
    osg::ref_ptr<quv::Hook> removed = hook;
    if (action->getFirstHook() == hook)
    {
        action->setFirstHook(hook->getNext());
        hook->setNext(nullptr);
        return true;
    }
    for (quv::Hook* link = action->getFirstHook(); link; link = link->getNext())
        if (link->getNext() == hook)
        {
            link->setNext(hook->getNext());
            hook->setNext(nullptr);
            return true;
        }
    return false;
}

bool QuvHookManager::runHooks(int kind, void* data)
{
    std::lock_guard<std::recursive_mutex> lock(_chainMutex);
    // Held for the run: a hook that removes itself must not be its own last reference.
    const osg::ref_ptr<quv::HookAction> action = getAction(kind);
    if (!action)
        return false;
    if (const osg::ref_ptr<quv::Hook> first = action->getFirstHook())
        first->execute(action.get(), data);
    else
        action->execute(data);
    return true;
}
