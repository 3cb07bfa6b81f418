#pragma once
// PythonPostedEvent: an event a script posts (extended command 6) with its own
// argument list, delivered at the hub's next flush on the main thread.

#include "bridge/PythonApi.h"

#include "core/Event.h"

class PythonPostedEvent : public quv::Event
{
public:
    // Takes one reference to the argument list and carries it under
    // "PythonEventObject". The caller holds the interpreter lock.
    PythonPostedEvent(int eventId, PyObject* arguments);
    // Releases the argument list under the interpreter lock while the
    // interpreter still runs.
    ~PythonPostedEvent() override;

    PythonPostedEvent(const PythonPostedEvent&) = delete;
    PythonPostedEvent& operator=(const PythonPostedEvent&) = delete;

private:
    PyObject* _arguments;
};
