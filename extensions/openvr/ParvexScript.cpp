#include "extensions/openvr/ParvexScript.h"

#include <Python.h>

const char* const kParvexScript = R"PY(
class ParvexExtension(QuvExtension):
    BUTTON_MENU = 0
    BUTTON_GRIP = 1
    BUTTON_TRIGGER = 2
    BUTTON_TRACKPAD = 3
    BUTTON_TRACKPAD_TOUCH = 4

    def _sensorList(self, command, cls):
        count = self.command(command) or 0
        return [self.addSensor(command, '', i, cls) for i in range(count)]

    def getHMDList(self):
        return self._sensorList(1, ParvexHMD)

    def getControllerList(self):
        return self._sensorList(2, ParvexController)

    def getCameraList(self):
        return self._sensorList(3, ParvexCamera)

    def setTexture(self, texture, eye):
        self.modifyTexture(texture, 1, '', eye)


class ParvexSensor(QuvExtensionSensor):
    def addModel(self, **kw):
        data = self.command(1)
        if data:
            return addChildFromBuffer(data, 'Parvex.osgb', **kw)


class ParvexHMD(ParvexSensor):
    def getRenderSize(self):
        return self.command(100)

    def getProjectionMatrix(self, eye):
        return self.command(101, '', eye)

    def getViewOffset(self, eye):
        return self.command(102, '', eye)

    def getIPD(self):
        return self.command(103)

    def setIPD(self, value):
        self.command(104, '', value)

    def getHiddenAreaMesh(self):
        if not hasattr(self, '_hiddenAreaMesh'):
            mesh = None
            data = self.command(105)
            if data:
                mesh = addChildFromBuffer(data, 'Parvex.osgb')
                if mesh:
                    mesh.setRenderLimit(RENDER_LIMIT_EXCLUDE_RENDER_NODE)
                    mesh.disable(SHADOW_CASTING)
                    mesh.disable(INTERSECTION)
                    mesh.disable(PICKING)
            self._hiddenAreaMesh = mesh
        return self._hiddenAreaMesh


class ParvexController(ParvexSensor):
    def getTrigger(self):
        return self.command(100)

    def getTrackpad(self):
        return self.command(101)

    def setVibration(self, seconds):
        self.command(102, '', seconds)

    def createConfigUI(self):
        import quvconfig
        ui = quvconfig.DefaultUI()
        ui.addFloatRangeItem('Trackpad X ', [-1.0, 1.0], lambda: self.getTrackpad()[0])
        ui.addFloatRangeItem('Trackpad Y ', [-1.0, 1.0], lambda: self.getTrackpad()[1])
        ui.addFloatRangeItem('Trigger', [0.0, 1.0], self.getTrigger)
        row = ui.addRowItem('Buttons')
        for label, button in (('Menu', 0), ('Grip', 1), ('Trigger', 2)):
            row.addBoolLabelItem(label, lambda b=button: self.isButtonDown(b))
        row = ui.addRowItem('')
        for label, button in (('Trackpad', 3), ('Trackpad Touch', 4)):
            row.addBoolLabelItem(label, lambda b=button: self.isButtonDown(b))
        return ui

    def getConfigName(self):
        return self.getName()

    def getConfigAutoUpdate(self):
        return True


class ParvexCamera(ParvexSensor):
    def getFrustum(self):
        return self.command(100)
)PY";

void runEmbeddedScript(const char* text)
{
    if (!Py_IsInitialized())
        return;
    PyGILState_STATE lock = PyGILState_Ensure();
    if (PyObject* module = PyImport_AddModule("quv")) // borrowed
    {
        PyObject* result = PyObject_CallMethod(module, "_runExtensionCode", "s", text);
        if (PyErr_Occurred())
            PyErr_Print();
        Py_XDECREF(result);
    }
    else
        PyErr_Clear();
    PyGILState_Release(lock);
}
