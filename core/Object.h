#pragma once
// quv::Object: an engine object that lives under an integer id in one of a
// context's id tables.
//
// The id is -1 until the object is entered into a table. SetID writes only
// over -1, so an object cannot move to a second id without Remove first. The
// active flag starts true. The order of the virtual operations is part of the
// binary interface shared with plug-ins and must not change.

#include "core/Referenced.h"

namespace quv {

class Object : public Referenced
{
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    ~Object() override = default;

    // The object type code of the id table the object lives in (0 context,
    // 1 node, 2 view, 3 window, 4 scene, ... 27 sound mixer).
    virtual int GetObjectType() const = 0;
    // Stores the id while the current one is -1; ignored otherwise.
    virtual void SetID(int id)
    {
        if (_id == -1)
            _id = id;
    }
    // Resets the id to -1; kinds also detach themselves here.
    virtual void Remove() { _id = -1; }
    // Stores the active flag.
    virtual void SetObjectActive(bool active) { _active = active; }

    // The id, -1 while unregistered.
    int GetID() const { return _id; }
    // The active flag.
    bool GetObjectActive() const { return _active; }

protected:
    int _id = -1;
    bool _active = true;
};

} // namespace quv
