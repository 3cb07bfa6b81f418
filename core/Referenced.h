#pragma once
// quv::Referenced: the intrusive reference count of every engine object that is
// not itself a scene-graph object.
//
// The count starts at 0. Holders call ref() when they store a pointer and
// unref() when they let it go; the object deletes itself through its virtual
// destructor when the count drops to 0 or below, so an object that was never
// referenced is destroyed by a single unref(). The names are those that
// osg::ref_ptr calls, so engine objects are held in osg::ref_ptr throughout.
//
// The count is atomic: event handlers and posted events are released on the
// main thread after other threads took or dropped references to them.

#include <atomic>

namespace quv {

class Referenced
{
public:
    Referenced() : _count(0) {}
    // A copy starts unreferenced; the count is never copied.
    Referenced(const Referenced&) : _count(0) {}
    // Assignment leaves the target's count as it is.
    Referenced& operator=(const Referenced&) { return *this; }
    virtual ~Referenced() = default;

    // Increments the count.
    void ref() const { _count.fetch_add(1, std::memory_order_relaxed); }
    // Decrements the count and deletes the object when it drops to 0 or below.
    void unref() const
    {
        if (_count.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0)
            delete this;
    }
    // Decrements the count without ever deleting (for holders handing an object on).
    void unref_nodelete() const { _count.fetch_sub(1, std::memory_order_acq_rel); }
    // The current count (a snapshot; other threads may change it at once).
    int referenceCount() const { return _count.load(std::memory_order_acquire); }

private:
    mutable std::atomic<int> _count;
};

} // namespace quv
