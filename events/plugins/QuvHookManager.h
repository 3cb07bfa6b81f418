#pragma once
// QuvHookManager: keeps the action of each hook kind and its chain of hooks.
// Kind 1, the buffer swap, is the only kind; other kinds are ignored.
// Stand-in: adding and removing hooks is not built yet.

#include "events/plugins/QuvHook.h"

#include <osg/ref_ptr>

class QuvHookManager : public quv::Referenced
{
public:
    // Kind 1: the action becomes the swap action; other kinds: nothing.
    void setAction(int kind, quv::HookAction* action);
    // Kind 1: the swap action (may be null); other kinds: null.
    quv::HookAction* getAction(int kind) const;
    // Links the hook into the chain of the kind's action.
    void addHook(int /*kind*/, quv::Hook* /*hook*/) {}
    // Unlinks the hook from the chain of the kind's action.
    void removeHook(int /*kind*/, quv::Hook* /*hook*/) {}

private:
    osg::ref_ptr<quv::HookAction> _swapAction;
};
