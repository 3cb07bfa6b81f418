#pragma once
// QuvMergeLinkable: a link source that takes its position from one linkable
// and its orientation from another (type 7, in the context's linkable table).
// Proxy slots: 0 the position linkable, 1 the orientation linkable.

#include "core/Linkable.h"
#include "events/links/QuvProxyLinkable.h"

#include <osg/ref_ptr>

class QuvMergeLinkable : public quv::Linkable, public QuvProxyLinkable
{
public:
    // Holds both (either may be null; the facade refuses null).
    QuvMergeLinkable(quv::Linkable* position, quv::Linkable* orientation);

    // Resets the id and lets go of the linkables it stands for: proxies of
    // each other would otherwise keep each other alive once removed.
    void Remove() override;
    // 7.
    int getLinkableType() const override { return 7; }
    // 3, whatever the two provide.
    int getSourceType() const override { return 3; }
    // The position linkable's answer for the mode; false without one, and
    // for a read that comes back to this linkable while it reads.
    bool getPosition(float* out, int mode) override;
    // The orientation linkable's answer for the mode; false without one.
    bool getOrientation(float* out, int mode) override;

    // 2.
    int getProxyCount() const override { return 2; }
    // 0 position, 1 orientation, null otherwise.
    quv::Linkable* getProxy(int index) const override;
    // Replaces slot 0 or 1; other indices are ignored.
    void setProxy(int index, quv::Linkable* linkable) override;
    // Whether the linkable is the position or the orientation linkable.
    bool isProxyFor(const quv::Linkable* linkable) const override;

protected:
    ~QuvMergeLinkable() override;

private:
    osg::ref_ptr<quv::Linkable> _position;
    osg::ref_ptr<quv::Linkable> _orientation;
    bool _busy[2] = {false, false}; // per channel: reading
};
