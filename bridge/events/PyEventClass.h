#pragma once
// PyEventClass: the engine object (type 1000) behind the script class
// quv.EventClass. It owns one PyEventHandler with the class's callbacks,
// timers and window messages, and follows its resource context: deactivating
// the context pauses the class, removing it clears the class.
//
// The event-class table hands out the ids: slot 0 is the global class that
// quv.callback uses; released ids are reused oldest first.

#include "bridge/events/PyEventHandler.h"

#include "core/Object.h"

#include <osg/ref_ptr>

class PyEventClass : public quv::Object
{
public:
    static constexpr int ObjectType = 1000;

    // A plain handler, or a profiling one while the engine profiler is on.
    PyEventClass();

    int GetObjectType() const override { return ObjectType; }
    // Clears the callbacks, pauses the timers and resets the id to -1.
    void Remove() override;
    // Enables or pauses the handler; a class other than the global one tells
    // its script object through _onSetActive(state).
    void SetObjectActive(bool active) override;

    // The class's handler; never null.
    PyEventHandler* handler() const { return _handler.get(); }

private:
    osg::ref_ptr<PyEventHandler> _handler;
};

namespace QuvPython {

// The class of the id; null outside the table or for a freed slot.
PyEventClass* EventClassById(int id);
// Stores the class in the oldest freed slot, else appends it; returns the id.
int AllocEventClassId(PyEventClass* eventClass);
// Frees the slot (releasing the class) for reuse; false when the id is
// outside the table or already free.
bool ReleaseEventClassId(int id);
// Empties the table and makes the global class 0 (interpreter start).
void ResetEventClassTable();
// Clears every class's callbacks and empties the table (interpreter end).
// Interpreter lock held.
void ClearEventClassTable();
// Command 314: a new class in the active resource context (the class is made
// even when none is active, after the context's error line); returns it.
PyEventClass* NewEventClass();
// Command 314 with a negative selector: removes a non-zero class from its
// resource contexts; the removal event frees its id.
void RemoveEventClass(int id);

} // namespace QuvPython
