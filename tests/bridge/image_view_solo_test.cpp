// The memoryview over an image's bytes that texture queries hand to scripts:
// writes reach the image, the view keeps the image alive, and the image's
// view count follows the views. Starts its own interpreter.

#include "bridge/PythonApi.h"

#include "bridge/ImageMemoryView.h"
#include "bridge/PyRef.h"

#include <osg/Image>
#include <osg/ValueObject>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <gtest/gtest.h>

namespace {

using namespace QuvPython;

class InterpreterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Py_InitializeEx(0); }
    void TearDown() override { Py_FinalizeEx(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new InterpreterEnvironment);

osg::ref_ptr<osg::Image> rgbaImage()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    std::fill(image->data(), image->data() + image->getTotalSizeInBytes(), 0);
    return image;
}

int viewCount(const osg::Image& image)
{
    int views = 0;
    image.getUserValue("quv_buffer_views", views);
    return views;
}

// Runs the statements with `view` bound; whether they ran without an error.
bool runWithView(PyObject* view, const char* code)
{
    PyRef globals(PyDict_New());
    PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins());
    PyDict_SetItemString(globals.get(), "view", view);
    PyRef result(PyRun_String(code, Py_file_input, globals.get(), globals.get()));
    if (!result)
        PyErr_Print();
    return static_cast<bool>(result);
}

TEST(ImageMemoryView, ScriptWritesReachTheImageAndTheViewAloneKeepsItAlive)
{
    osg::ref_ptr<osg::Image> image = rgbaImage();
    osg::observer_ptr<osg::Image> watched(image.get());
    PyObject* view = ImageMemoryView(image.get(), image->data(), image->getTotalSizeInBytes());
    ASSERT_NE(nullptr, view);
    const unsigned char* data = image->data();
    image = nullptr;
    ASSERT_TRUE(watched.valid()) << "the view holds the image";
    EXPECT_EQ(1, viewCount(*watched));

    ASSERT_TRUE(runWithView(view, "assert not view.readonly and view.format == 'B' and len(view) == 32\n"
                                  "view[0] = 255\nview[5] = 7\nview[31] = 128\nview[8:12] = bytes([1, 2, 3, 4])\n"));
    EXPECT_EQ(255, data[0]);
    EXPECT_EQ(7, data[5]);
    EXPECT_EQ(128, data[31]);
    EXPECT_EQ(1, data[8]);
    EXPECT_EQ(4, data[11]);

    Py_DECREF(view);
    EXPECT_FALSE(watched.valid()) << "releasing the last view frees the image";
}

TEST(ImageMemoryView, TheViewCountFollowsTheLiveViews)
{
    osg::ref_ptr<osg::Image> image = rgbaImage();
    EXPECT_EQ(0, viewCount(*image));
    PyObject* first = ImageMemoryView(image.get(), image->data(), 8);
    PyObject* second = ImageMemoryView(image.get(), image->data() + 8, 8);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(2, viewCount(*image));
    EXPECT_EQ(3, image->referenceCount());

    // A slice of a view keeps the exporter, so the count stays until it goes too.
    ASSERT_TRUE(runWithView(second, "import __main__\n__main__.kept = view[2:4]\n__main__.kept[0] = 9\n"));
    EXPECT_EQ(9, image->data()[10]);
    Py_DECREF(first);
    EXPECT_EQ(1, viewCount(*image));
    Py_DECREF(second);
    EXPECT_EQ(1, viewCount(*image)) << "the slice held in __main__ still views the image";
    PyRef main = PyRef::borrow(PyImport_AddModule("__main__"));
    ASSERT_EQ(0, PyObject_DelAttrString(main.get(), "kept"));
    EXPECT_EQ(0, viewCount(*image));
    EXPECT_EQ(1, image->referenceCount());
}

} // namespace
