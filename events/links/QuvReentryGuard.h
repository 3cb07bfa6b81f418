#pragma once
// QuvReentryGuard: marks a linkable as busy for a scope. Merge, flag and
// blend linkables can be made to stand for themselves, directly or through
// one another (ProxyLinkable_SetLinkable); a read or write that comes back
// to a linkable already busy answers false or does nothing instead of
// recursing without end. Main thread only.

class QuvReentryGuard
{
public:
    explicit QuvReentryGuard(bool& busy) : _busy(busy), _entered(!busy) { _busy = true; }
    ~QuvReentryGuard()
    {
        if (_entered)
            _busy = false;
    }
    QuvReentryGuard(const QuvReentryGuard&) = delete;
    QuvReentryGuard& operator=(const QuvReentryGuard&) = delete;

    // False when the linkable was busy already: the caller must not go on.
    bool entered() const { return _entered; }

private:
    bool& _busy;
    bool _entered;
};
