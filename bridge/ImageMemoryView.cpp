#include "bridge/PythonApi.h"

#include "bridge/ImageMemoryView.h"

#include <osg/Image>
#include <osg/ValueObject>

namespace QuvPython {

namespace {

const char* const kViewCount = "quv_buffer_views";

// The exporter behind the memoryview: the view holds the only reference to
// it, so it dies with the view and takes its image reference along.
struct ImageExporter
{
    PyObject_HEAD
    osg::Image* image;
    unsigned char* data;
    Py_ssize_t size;
};

void changeViewCount(osg::Image& image, int delta)
{
    int views = 0;
    image.getUserValue(kViewCount, views);
    image.setUserValue(kViewCount, views + delta);
}

int exporterGetBuffer(PyObject* self, Py_buffer* view, int flags)
{
    auto* exporter = reinterpret_cast<ImageExporter*>(self);
    return PyBuffer_FillInfo(view, self, exporter->data, exporter->size, 0, flags);
}

void exporterDealloc(PyObject* self)
{
    auto* exporter = reinterpret_cast<ImageExporter*>(self);
    if (exporter->image)
    {
        changeViewCount(*exporter->image, -1);
        exporter->image->unref();
    }
    Py_TYPE(self)->tp_free(self);
}

PyBufferProcs g_bufferProcs = {&exporterGetBuffer, nullptr};

PyTypeObject makeExporterType()
{
    // Every slot not set below stays zero; the head is what a static type's
    // PyVarObject_HEAD_INIT(nullptr, 0) makes: one reference, no type, size 0.
    PyTypeObject type{};
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
    type.tp_name = "_quvcore.ImageMemory";
    type.tp_basicsize = sizeof(ImageExporter);
    type.tp_dealloc = &exporterDealloc;
    type.tp_as_buffer = &g_bufferProcs;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    return type;
}

PyTypeObject g_exporterType = makeExporterType();

} // namespace

PyObject* ImageMemoryView(osg::Image* image, unsigned char* data, std::size_t size)
{
    if (!(g_exporterType.tp_flags & Py_TPFLAGS_READY) && PyType_Ready(&g_exporterType) < 0)
        return nullptr;
    auto* exporter = PyObject_New(ImageExporter, &g_exporterType);
    if (!exporter)
        return nullptr;
    exporter->image = image;
    exporter->data = data;
    exporter->size = static_cast<Py_ssize_t>(size);
    image->ref();
    changeViewCount(*image, 1);
    PyObject* view = PyMemoryView_FromObject(reinterpret_cast<PyObject*>(exporter));
    Py_DECREF(exporter);
    return view;
}

} // namespace QuvPython
