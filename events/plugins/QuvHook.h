#pragma once
// quv::Hook and quv::HookAction: a chain of hooks wrapped around one engine
// action. The engine runs the action's first hook instead of the action; each
// hook passes on exactly once, to its next hook or, at the end, to the action.
// Implemented by extension libraries; the slot order is binding.

#include "core/Referenced.h"

#include <osg/ref_ptr>

namespace quv {

class HookAction;

class Hook : public Referenced
{
public:
    // Does the hook's work and passes on to getNext() or to action->execute(data).
    virtual void execute(HookAction* action, void* data) = 0;

    // The next hook of the chain, or null.
    Hook* getNext() const { return _next.get(); }
    void setNext(Hook* next) { _next = next; }

private:
    osg::ref_ptr<Hook> _next;
};

class HookAction : public Referenced
{
public:
    // The hook kind this action belongs to (1: buffer swap).
    virtual int getType() const = 0;
    // Performs the action itself.
    virtual void execute(void* data) = 0;

    // The first hook of the chain, or null.
    Hook* getFirstHook() const { return _first.get(); }
    void setFirstHook(Hook* hook) { _first = hook; }

private:
    osg::ref_ptr<Hook> _first;
};

} // namespace quv
