#pragma once
// QuvControlPoint: one key of animation paths. Each of its three channels
// (0 position, 1 rotation, 2 scale) carries a value, the in-data and out-data
// that shape spline segments, a defined flag and an interpolation mode (0: use
// the path channel's mode). In-data and out-data follow the value until they
// are set explicitly. The paths that hold the point observe it, without
// counted references; a path leaves the observers when it lets the point go.
//
// A point is a linkable (object type 7, linkable type 22): links can read the
// defined channels and drive all three. Main thread only.

#include "core/Linkable.h"
#include "events/links/QuvLinkableCallbackSource.h"

#include <osg/Vec4f>

#include <vector>

class QuvControlPoint : public quv::Linkable, public QuvLinkableCallbackSource
{
public:
    // What a path hears of the points it holds.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        // The value, in-data, out-data or mode of one channel changed.
        virtual void pointChanged(QuvControlPoint* point, int channel) = 0;
        // The set of defined channels changed.
        virtual void pointStructureChanged(QuvControlPoint* point) = 0;
    };

    // The data of one channel.
    struct ChannelData
    {
        osg::Vec4f value;
        osg::Vec4f in;
        osg::Vec4f out;
        bool defined = false;
        bool inSet = false;
        bool outSet = false;
        int mode = 0;
    };

    static constexpr int channelCount = 3;

    int GetObjectType() const override { return 7; }
    int getLinkableType() const override { return 22; }
    // The defined-channel mask.
    int getSourceType() const override { return _mask; }
    int getDestType() const override { return 7; }
    bool getPosition(float* xyz, int mode) override;
    void setPosition(float x, float y, float z, int mode) override;
    bool getOrientation(float* xyzw, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;
    bool getScale(float* xyz, int mode) override;
    void setScale(float x, float y, float z, int mode) override;

    // Sets the value (and in-data and out-data while they follow it), then
    // marks the channel defined.
    void setData(int channel, const osg::Vec4f& value);
    // Sets the in-data for good: it no longer follows the value.
    void setDataIn(int channel, const osg::Vec4f& value);
    // Sets the out-data for good: it no longer follows the value.
    void setDataOut(int channel, const osg::Vec4f& value);
    // The channel's own interpolation mode; 0 leaves it to the path.
    void setInterpolationMode(int channel, int mode);
    // Marks the channel defined or not; observers hear of a change of the mask.
    void setDefined(int channel, bool defined);

    // The channel's record (channel 0, 1 or 2).
    const ChannelData& channel(int channel) const { return _channels[channel]; }
    // Bit 1 position, 2 rotation, 4 scale for each defined channel.
    int getDefinedMask() const { return _mask; }
    // True when the channel is defined.
    bool defines(int channel) const { return _channels[channel].defined; }

    // Adds the observer once.
    void addObserver(Observer* observer);
    // Removes the observer; nothing when it is not there.
    void removeObserver(Observer* observer);

private:
    void notifyChanged(int channel);
    void notifyStructureChanged();
    // The value of a channel after the links that drive the point ran.
    const osg::Vec4f& readValue(int channel);

    ChannelData _channels[channelCount];
    int _mask = 0;
    std::vector<Observer*> _observers;
};
