#include "media/QuvAVIRecorder.h"

#include "media/QuvDefaultScreenRecorder.h"
#include "platform/Clock.h"
#include "platform/Thread.h"
#include "scene/PluginLibraries.h"

#include <osg/GL>
#include <osg/Image>
#include <osg/Notify>
#include <osgDB/DynamicLibrary>

#include <algorithm>
#include <cstdint>

namespace {

// The longest the capture thread sleeps at once, so a stop is never kept
// waiting by a slow frame rate.
const std::int64_t kLongestSleep = 50000000;

} // namespace

QuvAVIRecorder::QuvAVIRecorder(unsigned long window) : _window(window) {}

QuvAVIRecorder::~QuvAVIRecorder() { stop(); }

QuvScreenRecorder* QuvAVIRecorder::makeRecorder()
{
    if (plugin.empty())
        return new QuvDefaultScreenRecorder;
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary(plugin.c_str());
    if (!library)
        return nullptr;
    auto create = reinterpret_cast<CreateScreenRecorderFunction>(library->getProcAddress("CreateQuvaneScreenRecorder"));
    if (!create)
    {
        osg::notify(osg::FATAL) << "** ERROR: CreateQuvaneScreenRecorder() not defined for " << library->getName()
                                << std::endl;
        return nullptr;
    }
    QuvScreenRecorder* recorder = create();
    if (!recorder)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to create screen recorder: " << library->getName() << std::endl;
        return nullptr;
    }
    _library = library;
    return recorder;
}

bool QuvAVIRecorder::start(const std::string& file, float fps, int width, int height)
{
    stop();
    if (!checkRecordingFrameRate(fps))
        return false;
    osg::ref_ptr<QuvScreenRecorder> recorder = makeRecorder();
    if (!recorder)
        return false;
    quv::Data record;
    record.setValue("filename", file.c_str());
    record.setValue("width", width);
    record.setValue("height", height);
    record.setValue("framerate", fps);
    record.setValue("window", _window);
    if (!recorder->open(record))
    {
        recorder = nullptr;
        _library = nullptr;
        return false;
    }
    _recorder = recorder;
    _file = file;
    _fps = fps;
    _width = width;
    _height = height;
    _framesWritten = 0;
    const std::size_t frameBytes = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 3;
    _back.assign(frameBytes, 0);
    {
        std::lock_guard<std::mutex> lock(_frameMutex);
        _front.assign(frameBytes, 0);
    }
    _running = true;
    _thread = std::thread(&QuvAVIRecorder::run, this);
    return true;
}

bool QuvAVIRecorder::stop()
{
    if (!_running.exchange(false))
        return false;
    _thread.join();
    _recorder->close(quv::Data());
    _recorder = nullptr;
    _library = nullptr;
    return true;
}

void QuvAVIRecorder::captureFrame()
{
    if (_back.empty())
        return;
    // The frames hold packed rows; the default alignment of 4 would pad rows
    // whose width × 3 is not a multiple of 4 and write past the buffer.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, _width, _height, GL_BGR, GL_UNSIGNED_BYTE, _back.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    std::lock_guard<std::mutex> lock(_frameMutex);
    _front.swap(_back);
}

void QuvAVIRecorder::run()
{
    const double period = 1e9 / static_cast<double>(_fps);
    const std::int64_t begin = quv::platform::monotonicNanoseconds();
    std::int64_t handed = 0;
    while (_running.load())
    {
        // Deadlines are counted from the start, not from the last hand-over,
        // so a thread that fell behind catches up with back-to-back frames.
        const std::int64_t due = begin + static_cast<std::int64_t>(static_cast<double>(handed + 1) * period);
        const std::int64_t now = quv::platform::monotonicNanoseconds();
        if (now < due)
        {
            quv::platform::sleepUntilMonotonic(std::min(due, now + kLongestSleep));
            continue;
        }
        osg::ref_ptr<QuvScreenData> packet;
        {
            std::lock_guard<std::mutex> lock(_frameMutex);
            packet = new PixelDataPacket(std::vector<unsigned char>(_front));
        }
        _recorder->write(packet.get());
        ++handed;
        ++_framesWritten;
    }
}
