#pragma once
// QuvResourceContext: a group of engine objects (object type 17) that are
// switched on and off and removed together. Every object the facade makes
// joins the current resource context; a context made while another is current
// joins that one, so contexts nest.
//
// A context's effective state is its own enabled switch and its active flag
// together. Each member's active flag is made equal to that state when it
// joins and whenever the state changes; a nested context passes its own
// effective state on to its members, so a disabled nested context keeps its
// members off whatever its parent does.
//
// The context holds a reference to every member and releases them when it is
// destroyed. Main thread only.

#include "core/Object.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <list>
#include <set>

class QuvResourceContext : public quv::Object
{
public:
    // Id -1, active, enabled, no members.
    QuvResourceContext() = default;

    // 17.
    int GetObjectType() const override { return 17; }
    // Stores the active flag; on a change every member follows the effective state.
    void SetObjectActive(bool active) override;

    // Makes the object a member (once, referenced) and brings its active flag
    // to the effective state. Null is ignored.
    void addResource(quv::Object* object);
    // Drops the object; false when it was not a member. Its active flag stays.
    bool removeResource(quv::Object* object);

    // -1 toggles the switch, any other value sets it to value != 0; on a change
    // every member follows the effective state.
    void setEnabled(int value);
    // The context's own switch (not the effective state).
    bool getEnabled() const { return _enabled; }
    // Enabled and active together: the state the members follow.
    bool getEffectiveState() const { return _enabled && _active; }

    // Appends every member, ordered by address.
    void getResources(std::list<osg::ref_ptr<quv::Object>>& out) const;
    // Appends the nested contexts' collections depth first, then this one:
    // innermost contexts come before the contexts that hold them.
    void collectContexts(std::list<osg::ref_ptr<QuvResourceContext>>& out);
    // Members plus, recursively, the counts of the nested contexts (which also
    // count themselves as members here).
    std::int64_t getResourceCount() const;

protected:
    ~QuvResourceContext() override = default;

private:
    // Orders members by address and finds them by raw pointer, so a lookup
    // never takes a reference (which would delete an unreferenced object).
    struct ByAddress
    {
        using is_transparent = void;
        static const quv::Object* key(const osg::ref_ptr<quv::Object>& object) { return object.get(); }
        static const quv::Object* key(const quv::Object* object) { return object; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return key(a) < key(b); }
    };

    // Hands the effective state to every member.
    void propagate();

    bool _enabled = true;
    std::set<osg::ref_ptr<quv::Object>, ByAddress> _resources;
};
