#pragma once
// quv::Linkable: an engine object that links can read from and drive.
//
// Channel bits of getSourceType/getDestType: 1 position, 2 orientation,
// 4 scale; 0 means no channel. The mode argument names the reference frame of
// the value; its meaning belongs to the link system. getPosition and getScale
// write x, y, z; getOrientation writes and setOrientation takes the quaternion
// x, y, z, w. The base bodies offer nothing: getters return false and write
// nothing, setters do nothing. The slot order is part of the plug-in interface.

#include "core/Object.h"

namespace quv {

class Linkable : public Object
{
public:
    // Linkables that stand alone in the linkable table report type 18.
    int GetObjectType() const override { return 18; }

    // The kind of linkable (node, view, bone, ...), as the link system numbers it.
    virtual int getLinkableType() const = 0;
    // Channels this linkable can serve as a link source; 0 for none.
    virtual int getSourceType() const { return 0; }
    // Channels this linkable accepts as a link destination; 0 for none.
    virtual int getDestType() const { return 0; }

    // Writes x, y, z; false (nothing written) when the linkable has no position.
    virtual bool getPosition(float* /*xyz*/, int /*mode*/) { return false; }
    virtual void setPosition(float /*x*/, float /*y*/, float /*z*/, int /*mode*/) {}
    // Writes the quaternion x, y, z, w; false when the linkable has no orientation.
    virtual bool getOrientation(float* /*xyzw*/, int /*mode*/) { return false; }
    virtual void setOrientation(float /*x*/, float /*y*/, float /*z*/, float /*w*/, int /*mode*/) {}
    // Writes the three scale factors; false when the linkable has no scale.
    virtual bool getScale(float* /*xyz*/, int /*mode*/) { return false; }
    virtual void setScale(float /*x*/, float /*y*/, float /*z*/, int /*mode*/) {}
};

} // namespace quv
