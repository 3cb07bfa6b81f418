#pragma once
// PythonPostedFunctionCallEvent: a script call handed from any thread to the
// main thread. Extended command 7 posts it to the event hub, which delivers
// it at its next flush of posted events and then deletes it; the deletion
// makes the call. At shutdown the hub deletes what is still queued without
// delivering it, so a call posted in the last frame still runs, once.

#include "bridge/PythonApi.h"

#include "core/Event.h"

class PythonPostedFunctionCallEvent : public quv::Event
{
public:
    // Takes one reference to each object; the caller holds the interpreter
    // lock. arguments must be a tuple, keywords a dict or null.
    PythonPostedFunctionCallEvent(int eventId, PyObject* callable, PyObject* arguments, PyObject* keywords);
    // Calls callable(*arguments, **keywords) under the interpreter lock, on
    // whichever thread deletes the event, and prints what it raises. Once the
    // interpreter has stopped nothing is called.
    ~PythonPostedFunctionCallEvent() override;

    PythonPostedFunctionCallEvent(const PythonPostedFunctionCallEvent&) = delete;
    PythonPostedFunctionCallEvent& operator=(const PythonPostedFunctionCallEvent&) = delete;

private:
    PyObject* _callable;
    PyObject* _arguments;
    PyObject* _keywords;
};
