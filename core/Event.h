#pragma once
// quv::Event: a quv::Data with the event id and two delivery marks.
//
// stop: set by a handler to end delivery; a handler list checks it before each
// handler, and an object's own send does not go on to the hub once it is set.
// handled: set by a handler that consumed the input; delivery goes on, but the
// GUI skips its built-in reaction.
//
// Each typed getter reads the key of its name from the record when the entry
// holds exactly the listed type, else answers 0, 0.0 or null. Event kinds
// (core/EventKinds.h) answer some getters from fields of their own. getId reads
// the key "id" (an object id carried by the event), not the event's own id.
// The order of the virtual getters is part of the plug-in interface.

#include "core/Data.h"

namespace quv {

class Event : public Data
{
public:
    explicit Event(int eventId) : id(eventId) {}

    virtual int getKey() const { return getValueOr<int>("key", 0); }
    virtual int getId() const { return getValueOr<int>("id", 0); }
    virtual double getElapsed() const { return getValueOr<double>("elapsed", 0.0); }
    virtual double getTime() const { return getValueOr<double>("time", 0.0); }
    virtual int getButton() const { return getValueOr<int>("button", 0); }
    virtual int getMask() const { return getValueOr<int>("mask", 0); }
    virtual float getX() const { return getValueOr<float>("x", 0.0f); }
    virtual float getY() const { return getValueOr<float>("y", 0.0f); }
    virtual float getZ() const { return getValueOr<float>("z", 0.0f); }
    virtual int getDX() const { return getValueOr<int>("dx", 0); }
    virtual int getDY() const { return getValueOr<int>("dy", 0); }
    virtual const char* getMessage() const { return getValueOr<const char*>("message", nullptr); }
    virtual const char* getData() const { return getValueOr<const char*>("data", nullptr); }
    virtual int getSize() const { return getValueOr<int>("size", 0); }
    virtual int getPort() const { return getValueOr<int>("port", 0); }

    // Marks may be set by handlers on an event they received as const.
    void setStop(bool value = true) const { stop = value; }
    void setHandled(bool value = true) const { handled = value; }

    int id;
    mutable bool stop = false;
    mutable bool handled = false;
};

} // namespace quv
