#pragma once
// A writable memoryview over an image's own bytes (no copy) that keeps the
// image alive for as long as any view of it lives. While the view lives the
// image's user value "quv_buffer_views" is one higher, which tells the code
// that frees or reallocates image data to leave this image's bytes alone.

#include "bridge/PythonApi.h"

#include <cstddef>

namespace osg {
class Image;
}

namespace QuvPython {

// A memoryview (format "B") of `size` bytes at `data`, which lie inside the
// image's data; holds a reference to the image until the view is released.
// Null with the interpreter's error set when the view cannot be made.
PyObject* ImageMemoryView(osg::Image* image, unsigned char* data, std::size_t size);

} // namespace QuvPython
