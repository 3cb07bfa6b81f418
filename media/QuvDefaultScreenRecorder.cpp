#include "media/QuvDefaultScreenRecorder.h"

#include "media/AVIWriter.h"

#include <osg/Notify>

#include <cmath>
#include <string>

bool checkRecordingFrameRate(float fps)
{
    // Both the capture period (1 / fps) and the header's microseconds per
    // frame divide by the rate.
    if (fps > 0.0f && std::isfinite(fps))
        return true;
    osg::notify(osg::FATAL) << "** ERROR: Invalid recording frame rate: " << fps << std::endl;
    return false;
}

QuvDefaultScreenRecorder::QuvDefaultScreenRecorder() = default;

QuvDefaultScreenRecorder::~QuvDefaultScreenRecorder() = default;

const char* QuvDefaultScreenRecorder::getName() const { return "Default Screen Recorder"; }

bool QuvDefaultScreenRecorder::open(const quv::Data& data)
{
    const int width = data.getValueOr<int>("width", 0);
    const int height = data.getValueOr<int>("height", 0);
    const float fps = data.getValueOr<float>("framerate", 0.0f);
    const char* file = data.getValueOr<const char*>("filename", "");
    if (!checkRecordingFrameRate(fps))
        return false;
    _writer.reset(new AVIWriter(file ? file : "", width, height, fps));
    if (!_writer->isOpen())
    {
        _writer.reset();
        return false;
    }
    _writer->writeHeader();
    return true;
}

bool QuvDefaultScreenRecorder::close(const quv::Data&)
{
    if (!_writer)
        return false;
    const bool finished = _writer->finish();
    _writer.reset();
    return finished;
}

bool QuvDefaultScreenRecorder::write(QuvScreenData* frame)
{
    osg::ref_ptr<QuvScreenData> held(frame);
    return _writer && _writer->writeFrame(frame);
}
