#pragma once
// What the two switch attributes share (ComposerEnableAttribute and
// ShadowEnableAttribute, each with a public bool enabled): one shared
// attribute per value, and their order.

#include <osg/StateAttribute>
#include <osg/ref_ptr>

#include <typeinfo>

namespace quvfx {

// The shared switch of the value, one per class and value: made on first use
// (from any thread; the loader's worker may ask first) and kept until the process ends.
template <class Switch>
Switch* sharedSwitch(bool enabled)
{
    static osg::ref_ptr<Switch> on = new Switch(true);
    static osg::ref_ptr<Switch> off = new Switch(false);
    return enabled ? on.get() : off.get();
}

// 0 for the same object; then by run-time type, then false before true.
template <class Switch>
int compareSwitches(const Switch& self, const osg::StateAttribute& other)
{
    if (&self == &other)
        return 0;
    const std::type_info& left = typeid(self);
    const std::type_info& right = typeid(other);
    if (left.before(right))
        return -1;
    if (left != right)
        return 1;
    const bool otherEnabled = static_cast<const Switch&>(other).enabled;
    return self.enabled == otherEnabled ? 0 : (self.enabled ? 1 : -1);
}

} // namespace quvfx
