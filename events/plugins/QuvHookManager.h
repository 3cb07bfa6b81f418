#pragma once
// QuvHookManager: keeps the action of each hook kind and its chain of hooks.
// Kind 1, the buffer swap, is the only kind; every operation ignores other
// kinds, a missing action and a null hook, and logs nothing.
//
// A hook is linked in directly behind the first hook, so hooks added in the
// order A, B, C run as A, C, B: the first hook added stays first. A chain is
// never allowed to loop: a hook that is already in the chain, or that brings
// a successor already in it, is refused (linking it again would make the next
// swap recurse until the stack overflows), and a removed hook lets go of its
// successor so that adding it again later starts clean.
//
// The chain has a lock of its own: extensions add and remove hooks from
// script threads while the frame's swap runs the chain on the main thread,
// with the script threads let in. The lock is held while the chain runs, so a
// hook may add or remove hooks (on its own thread) but must not wait for
// another thread that edits the chain.

#include "events/plugins/QuvHook.h"

#include <osg/ref_ptr>

#include <mutex>

class QuvHookManager : public quv::Referenced
{
public:
    // Kind 1: the action becomes the swap action; other kinds: nothing.
    void setAction(int kind, quv::HookAction* action);
    // Kind 1: the swap action (may be null); other kinds: null.
    quv::HookAction* getAction(int kind) const;
    // Links the hook into the chain of the kind's action: first when the
    // chain is empty, else right behind the first hook. False when nothing
    // was linked (no action, null or refused hook).
    bool addHook(int kind, quv::Hook* hook);
    // Unlinks the hook; its successor takes its place. False when nothing
    // was unlinked (no action, null hook, or a hook not in the chain).
    bool removeHook(int kind, quv::Hook* hook);
    // Runs the kind's action through its chain: the first hook, which passes
    // on, or the action itself when the chain is empty. False when the kind
    // has no action.
    bool runHooks(int kind, void* data);

private:
    // Whether the hook is in the chain that starts at `first`.
    static bool inChain(const quv::Hook* first, const quv::Hook* hook);
    // Whether the hook or one of its own successors is in the chain, or its
    // successors loop.
    static bool bringsChainMember(const quv::Hook* first, const quv::Hook* hook);
    // Puts `hook` behind `anchor`, with anchor's old successors behind it.
    static void linkBehind(quv::Hook* anchor, quv::Hook* hook);

    osg::ref_ptr<quv::HookAction> _swapAction;
    // Guards the action and every link of its chain; recursive for hooks
    // that edit the chain while it runs.
    mutable std::recursive_mutex _chainMutex;
};
