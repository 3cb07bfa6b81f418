#pragma once
// PyCameraHandler: a view handler whose navigation is a script object, an
// instance of quv.CameraHandler. The view manager hands it the key, mouse
// and update events of the navigated view and asks it to remember or restore
// its reset pose; each goes to the script method of that name when the
// object defines it.

#include "bridge/CommandRecord.h"
#include "bridge/PythonApi.h"

#include "render/QuvViewManager.h"

#include <map>

class PyCameraHandler : public QuvViewHandler
{
public:
    // Looks up the object's callable _cam* methods; the interpreter lock is held.
    explicit PyCameraHandler(PyObject* object);
    // Releases every method and object under the interpreter lock.
    ~PyCameraHandler() override;

    // Calls _camSetReset with the event object when the script defines it.
    void setReset(QuvCameraInfo& info) override;
    // Calls _camReset with the event object when the script defines it.
    void reset(QuvCameraInfo& info) override;
    // Calls the event's method (no lock is taken for an event without one);
    // true exactly when the method returned the True object.
    bool handleEvent(const quv::Event& event, QuvCameraInfo& info) override;

private:
    // Clears the event object and sets its "view" for the navigated view.
    void prepare(QuvCameraInfo& info);
    // Calls the method with the event object; true when it returned True.
    bool call(PyObject* method);
    // Calls a reset method under the interpreter lock.
    void callReset(PyObject* method, QuvCameraInfo& info);

    std::map<int, PyObject*> _methods; // event id -> method; owned
    PyObject* _resetMethod = nullptr;
    PyObject* _setResetMethod = nullptr;
    PyObject* _eventObject = nullptr; // reused for every call
    PyObject* _arguments = nullptr;   // (_eventObject,)
    PyObject* _viewObject = nullptr;  // script object of _viewId
    int _viewId = -1;
};

namespace QuvPython {

// Extended command 4 (format "O"): installs a camera handler for a
// quv.CameraHandler instance, else gives the view back to the default
// navigation. Returns True.
PyObject* ExCmd_SetCameraHandler(PyObject* arguments);
// Command 358: param1 0 reset, 1 remember the reset pose, 2 navigate view
// param2, 3 the navigated view's id; None otherwise.
PyObject* Cmd_ViewHandler(const QuvCommandRecord& record);
// Uninstalls and releases the script camera handler; nothing when none.
void ReleaseCameraHandler();

} // namespace QuvPython
