#pragma once
// QuvBlendLinkable: a link source between two linkables (type 7, in the
// context's linkable table). Each channel has its own factor t: 0 answers
// the begin linkable alone, 1 the end linkable alone, anything else mixes
// both read in the caller's mode (begin first): positions and scales
// linearly, A + (B - A) t in single precision, orientations by spherical
// interpolation. t is not clamped, so factors outside 0..1 extrapolate.
// Proxy slots: 0 begin, 1 end.

#include "core/Linkable.h"
#include "events/links/QuvProxyLinkable.h"

#include <osg/ref_ptr>

class QuvBlendLinkable : public quv::Linkable, public QuvProxyLinkable
{
public:
    // Holds both; all three factors start at 0.
    QuvBlendLinkable(quv::Linkable* begin, quv::Linkable* end);

    // Sets the factor of each channel whose bit (1, 2, 4) is in the mask.
    void setBlend(float value, int mask);
    // The factor of channel 2 (orientation), 4 (scale), any other (position).
    float getBlend(int channel) const;

    // Resets the id and lets go of the linkables it stands for: proxies of
    // each other would otherwise keep each other alive once removed.
    void Remove() override;
    // 7.
    int getLinkableType() const override { return 7; }
    // The begin linkable's source type OR the end linkable's.
    int getSourceType() const override;
    // False when a read the factor needs fails, and for a read that comes
    // back to this linkable while it reads.
    bool getPosition(float* out, int mode) override;
    bool getOrientation(float* out, int mode) override;
    bool getScale(float* out, int mode) override;

    // 2.
    int getProxyCount() const override { return 2; }
    // 0 begin, 1 end, null otherwise.
    quv::Linkable* getProxy(int index) const override;
    // Replaces slot 0 or 1; other indices are ignored.
    void setProxy(int index, quv::Linkable* linkable) override;
    // Whether the linkable is the begin or the end linkable.
    bool isProxyFor(const quv::Linkable* linkable) const override;

protected:
    ~QuvBlendLinkable() override;

private:
    using Getter = bool (quv::Linkable::*)(float*, int);
    // The three-component blend of position or scale; busy is the channel's mark.
    bool blendVector(Getter get, float t, float* out, int mode, bool& busy);

    float _positionFactor = 0.0f;
    float _orientationFactor = 0.0f;
    float _scaleFactor = 0.0f;
    osg::ref_ptr<quv::Linkable> _begin;
    osg::ref_ptr<quv::Linkable> _end;
    bool _busy[3] = {false, false, false}; // per channel: reading
};
