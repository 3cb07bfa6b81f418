#pragma once
// QuvProxyLinkable: mix-in of a linkable that stands for others (a merge,
// flag or blend linkable, a transform-node handle, a user tracker), found by
// run-time type. Removing a linkable also removes every proxy standing for
// it (Quv::Linkable_Unlink). No data; the kinds say what their slots hold.

namespace quv {
class Linkable;
} // namespace quv

class QuvProxyLinkable
{
public:
    virtual ~QuvProxyLinkable() = default;

    // The number of slots.
    virtual int getProxyCount() const = 0;
    // The linkable in the slot; null for a slot the kind does not have.
    virtual quv::Linkable* getProxy(int index) const = 0;
    // Replaces the linkable in the slot (the new one referenced, the old one
    // released); kinds ignore slots they do not have.
    virtual void setProxy(int index, quv::Linkable* linkable) = 0;
    // True when the linkable is one of those this one stands for; false for null.
    virtual bool isProxyFor(const quv::Linkable* linkable) const = 0;
};
