// A screen recorder plug-in for the tests. It writes one text line per call to
// the file it is asked to record into: "open <width> <height> <fps> <window>",
// "frame <bytes>" for each frame, "close". QUV_TEST_RECORDER_REFUSE set makes
// open fail; TEST_RECORDER_NO_CREATE leaves the entry point out and
// TEST_RECORDER_CREATES_NOTHING makes it return null.

#include "media/QuvScreenRecorder.h"

#include <cstdio>
#include <cstdlib>

namespace {

class TestRecorder : public QuvScreenRecorder
{
public:
    const char* getName() const override { return "Test Screen Recorder"; }

    bool open(const quv::Data& data) override
    {
        if (std::getenv("QUV_TEST_RECORDER_REFUSE"))
            return false;
        _file = std::fopen(data.getValueOr<const char*>("filename", ""), "w");
        if (!_file)
            return false;
        std::fprintf(_file, "open %d %d %g %lu\n", data.getValueOr<int>("width", -1),
                     data.getValueOr<int>("height", -1), data.getValueOr<float>("framerate", -1.0f),
                     data.getValueOr<unsigned long>("window", 0));
        return true;
    }

    bool close(const quv::Data&) override
    {
        if (!_file)
            return false;
        std::fprintf(_file, "close\n");
        std::fclose(_file);
        _file = nullptr;
        return true;
    }

    bool write(QuvScreenData* frame) override
    {
        if (_file)
            std::fprintf(_file, "frame %u\n", frame->getSize());
        return true;
    }

private:
    ~TestRecorder() override
    {
        if (_file)
            std::fclose(_file);
    }

    std::FILE* _file = nullptr;
};

} // namespace

#ifndef TEST_RECORDER_NO_CREATE
extern "C" __attribute__((visibility("default"))) QuvScreenRecorder* CreateQuvaneScreenRecorder()
{
#ifdef TEST_RECORDER_CREATES_NOTHING
    return nullptr;
#else
    return new TestRecorder;
#endif
}
#endif
