#pragma once
// QuvFlagLinkable: wraps a linkable and pins the reference-frame modes in
// which it is read and written (type 7, in the context's linkable table):
// every get goes to the wrapped linkable with the read mode, every set with
// the write mode, whatever mode the caller passes. One proxy slot.

#include "core/Linkable.h"
#include "events/links/QuvProxyLinkable.h"

#include <osg/ref_ptr>

class QuvFlagLinkable : public quv::Linkable, public QuvProxyLinkable
{
public:
    // Wraps the linkable (not null) with read mode = write mode = flag.
    QuvFlagLinkable(quv::Linkable* wrapped, int flag);

    // Sets both modes.
    void setFlag(int flag) { _readMode = _writeMode = flag; }
    // The read mode.
    int getFlag() const { return _readMode; }
    // The mode used for gets.
    int getReadMode() const { return _readMode; }
    // The mode used for sets.
    int getWriteMode() const { return _writeMode; }

    // Resets the id and lets go of the linkables it stands for: proxies of
    // each other would otherwise keep each other alive once removed.
    void Remove() override;
    // 7.
    int getLinkableType() const override { return 7; }
    // The wrapped linkable's.
    int getSourceType() const override;
    // The wrapped linkable's.
    int getDestType() const override;
    // The wrapped linkable's answer in the read mode; false for a read that
    // comes back to this linkable while it reads.
    bool getPosition(float* out, int mode) override;
    bool getOrientation(float* out, int mode) override;
    bool getScale(float* out, int mode) override;
    // Passed on in the write mode (not when coming back to this linkable).
    void setPosition(float x, float y, float z, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;
    void setScale(float x, float y, float z, int mode) override;

    // 1.
    int getProxyCount() const override { return 1; }
    // The wrapped linkable for every index.
    quv::Linkable* getProxy(int index) const override;
    // Replaces the wrapped linkable for every index; null is ignored (it is never null).
    void setProxy(int index, quv::Linkable* linkable) override;
    // Whether the linkable is the wrapped one.
    bool isProxyFor(const quv::Linkable* linkable) const override;

protected:
    ~QuvFlagLinkable() override;

private:
    osg::ref_ptr<quv::Linkable> _wrapped;
    int _readMode;
    int _writeMode;
    bool _reading[3] = {false, false, false}; // per channel
    bool _writing[3] = {false, false, false};
};
