#include "media/QuvAudio.h"

#include "core/EventKinds.h"
#include "core/LogLine.h"
#include "events/QuvEventManager.h"
#include "media/AudioDeviceList.h"
#include "media/QuvSound.h"
#include "media/QuvSoundMixer.h"
#include "platform/audio/AudioVoices.h"
#include "platform/media/MediaGraph.h"
#include "platform/win/WinApi.h"

#include <osg/Notify>

#include <algorithm>
#include <cmath>

namespace media = quv::media;
using quv::win::HWND;
using quv::win::LPARAM;
using quv::win::LRESULT;
using quv::win::UINT;
using quv::win::WPARAM;

namespace {

const double kTicksPerSecond = 1e7;

// Saturated: a time beyond the tick count's range is one no media reaches.
std::int64_t ticksOf(double seconds)
{
    const double limit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(seconds * kTicksPerSecond, -limit, limit));
}

// The value a request carries: 0.0 travels as null.
double takeValue(LPARAM lParam)
{
    double* value = reinterpret_cast<double*>(lParam);
    if (!value)
        return 0.0;
    const double taken = *value;
    delete value;
    return taken;
}

} // namespace

void QuvAudio::clearDeviceList() { AudioDeviceList::get().clearOutputs(); }

long QuvAudio::volumeValue(double volume)
{
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume == 0.0)
        return -10000;
    // Below e^-10 the logarithm leaves the graph's range: silence is the nearest value it takes.
    return std::max(-10000L, static_cast<long>(std::log(volume) * 1000.0));
}

long QuvAudio::balanceValue(float balance)
{
    balance = std::clamp(balance, -1.0f, 1.0f);
    const float remaining = 1.0f - std::fabs(balance);
    const long value =
        remaining == 0.0f ? -10000 : std::max(-10000L, static_cast<long>(std::log(remaining) * 1000.0f));
    return balance > 0.0f ? -value : value;
}

QuvAudio::QuvAudio() = default;

QuvAudio::~QuvAudio() { closeGraph(); }

void QuvAudio::closeGraph()
{
    quv::MessageWindow::stop();
    if (_graph)
    {
        _graph->setNotify(nullptr);
        _graph->stop();
    }
    _graph.reset();
    // The device mixer holds its submixes: the player's leaves it once its
    // source voice is gone.
    if (_mixer)
        _mixer->Remove();
    _mixer = nullptr;
}

bool QuvAudio::open(const std::string& path, int device) { return openGraph(path, device, nullptr); }

bool QuvAudio::openGraph(const std::string& path, int device, media::VideoSink* video)
{
    _graph.reset(new media::MediaGraph);
    // The device's sound goes to a submix of its own on that device.
    media::AudioTarget target;
    AudioDeviceList& devices = AudioDeviceList::get();
    const int resolved = AudioDeviceList::resolveDevice(device);
    const bool usable = resolved == 0 || !devices.outputFor(resolved).empty();
    _mixer = QuvSound::get().addMixer(nullptr, usable ? resolved : 0);
    if (_mixer && _mixer->voice())
    {
        target.engine = _mixer->engine();
        target.destination = _mixer->voice();
        target.sampleRate = _mixer->voice()->getVoiceDetails().inputSampleRate;
    }
    const media::Result opened = _graph->open(toMediaPath(path), target, video);
    if (media::failed(opened))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to construct graph (" << media::resultText(opened) << ")"
                                << std::endl;
        _graph.reset();
        return false;
    }
    return initGraph(path);
}

bool QuvAudio::initGraph(const std::string& path)
{
    // The "WMAudio Decoder DMO" step has nothing to do here: FFmpeg's decoders
    // give their full resolution already.
    if (!quv::MessageWindow::start())
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to create message window for media object" << std::endl;
        return false;
    }
    std::int64_t value = 0;
    if (path.find("://") != std::string::npos && media::failed(_graph->getDuration(value)))
        _unseekable = true;
    _frameCapable = _graph->isFormatSupported(media::TimeFormat::Frame) == media::kOk;
    _segmentCapable = _graph->checkCapabilities(media::kCanDoSegments) == media::kOk;
    _graph->setTimeFormat(media::TimeFormat::MediaTime);
    _timeFormat = 0;
    if (!media::failed(_graph->getDuration(value)))
        _duration = static_cast<double>(value) / kTicksPerSecond;
    if (_frameCapable && !media::failed(_graph->setTimeFormat(media::TimeFormat::Frame)))
    {
        if (!media::failed(_graph->getDuration(value)))
            _frameCount = static_cast<int>(value);
        _graph->setTimeFormat(media::TimeFormat::MediaTime);
    }
    if (!_unseekable)
    {
        const media::Result paused = _graph->pause();
        if (media::failed(paused))
            warn("pause media", paused);
    }
    const HWND window = getWindow();
    _graph->setNotify([window] { quv::win::PostMessage(window, GraphNotice, 0, 0); });
    return true;
}

void QuvAudio::warn(const char* what, long result)
{
    quv::logLine(osg::WARN, std::string("** WARNING: Failed to ") + what + " (" + media::resultText(result) + ")");
}

void QuvAudio::warnNoFrames() const
{
    quv::logLine(osg::WARN, "** ERROR: Media file '" + _fileName + "' does not support frame-by-frame control");
}

// ---- Main thread ------------------------------------------------------------

void QuvAudio::post(UINT message, WPARAM wParam, double value)
{
    double* carried = value != 0.0 ? new double(value) : nullptr;
    const HWND window = getWindow();
    if (!window || !quv::win::PostMessage(window, message, wParam, reinterpret_cast<LPARAM>(carried)))
        delete carried;
}

void QuvAudio::play()
{
    _state = 2;
    if (GetObjectActive())
        post(PlayRequest, 0, 0.0);
}

void QuvAudio::stop()
{
    _state = 0;
    post(StopRequest, 0, 0.0);
}

void QuvAudio::pause()
{
    if (_unseekable)
        return;
    _state = 1;
    post(PauseRequest, 0, 0.0);
}

void QuvAudio::setLoop(int loop)
{
    const bool looping = loop == -1 ? !_loop.load() : loop != 0;
    _loop = looping;
    if (!_unseekable && _state.load() == 0)
        post(SeekRequest, looping ? 1 : 0, _startPosition);
}

void QuvAudio::SetObjectActive(bool active)
{
    quv::Object::SetObjectActive(active);
    if (active)
    {
        if (_state.load() == 2)
            post(PlayRequest, 0, 0.0);
    }
    else
        post(_unseekable ? StopRequest : PauseRequest, 0, 0.0);
}

double QuvAudio::getTime()
{
    double seconds = 0.0;
    const HWND window = getWindow();
    if (window)
        quv::win::SendMessage(window, TimeQuery, 0, reinterpret_cast<LPARAM>(&seconds));
    return seconds;
}

int QuvAudio::getFrame()
{
    if (!_frameCapable)
    {
        warnNoFrames();
        return 0;
    }
    const HWND window = getWindow();
    return window ? static_cast<int>(quv::win::SendMessage(window, FrameQuery, 0, 0)) : 0;
}

// ---- Player thread ----------------------------------------------------------

bool QuvAudio::setTimeFormat(int format)
{
    if (format == _timeFormat)
        return true;
    if (format == 1 && !_frameCapable)
    {
        warnNoFrames();
        return false;
    }
    media::Result result = media::kInvalidArgument;
    if (format == 0 || format == 1)
        result = _graph->setTimeFormat(format == 0 ? media::TimeFormat::MediaTime : media::TimeFormat::Frame);
    if (media::failed(result))
    {
        warn("set time format", result);
        return false;
    }
    _timeFormat = format;
    return true;
}

void QuvAudio::seek(double time, bool segment)
{
    if (_unseekable || !setTimeFormat(0))
        return;
    const std::int64_t current = ticksOf(time);
    std::uint32_t flags = media::kAbsolutePositioning;
    if (segment && _segmentCapable)
        flags |= media::kSegment | media::kNoFlush;
    const media::Result result = _graph->setPositions(&current, flags, nullptr, media::kNoPositioning);
    if (media::failed(result))
        warn("set media time", result);
}

void QuvAudio::rewind() { seek(_startPosition, _loop.load()); }

void QuvAudio::handleGraphEvents()
{
    long code = 0;
    std::intptr_t first = 0, second = 0;
    while (_graph->getEvent(code, first, second, 0) == media::kOk)
    {
        if (code == media::kEventComplete || code == media::kEventEndOfSegment)
        {
            if (_loop.load())
                seek(_startPosition, true);
            else
            {
                _state = 0;
                const media::Result stopped = _graph->stop();
                if (media::failed(stopped))
                    warn("stop media", stopped);
                rewind();
            }
        }
        if (code == media::kEventComplete)
            QuvEventManager::get().postEvent(new MediaEvent(GetID(), 1));
        _graph->freeEventParams(code, first, second);
    }
}

LRESULT QuvAudio::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!_graph || message < GraphNotice || message > FrameQuery)
        return quv::MessageWindow::handleMessage(window, message, wParam, lParam);
    media::Result result = media::kOk;
    switch (message)
    {
    case GraphNotice: handleGraphEvents(); return 0;
    case PlayRequest:
    {
        std::int64_t current = 0, stop = 0;
        if (!_unseekable && setTimeFormat(0) && !media::failed(_graph->getPositions(current, stop)) &&
            current >= stop)
            seek(_startPosition, _loop.load());
        if (media::failed(result = _graph->run()))
            warn("play media", result);
        return 1;
    }
    case PauseRequest:
        if (media::failed(result = _graph->pause()))
            warn("pause media", result);
        return 1;
    case StopRequest:
        if (media::failed(result = _graph->stop()))
            warn("stop media", result);
        rewind();
        return 1;
    case SeekRequest: seek(takeValue(lParam), wParam != 0); return 1;
    case FrameRequest:
        if (!_unseekable && setTimeFormat(1))
        {
            const std::int64_t frame = static_cast<std::int64_t>(wParam);
            result = _graph->setPositions(&frame, media::kAbsolutePositioning | media::kSeekToKeyFrame, nullptr,
                                          media::kNoPositioning);
            if (media::failed(result))
                warn("set media frame", result);
        }
        return 1;
    case RateRequest:
    {
        const double rate = takeValue(lParam);
        if (!_unseekable && setTimeFormat(0) && media::failed(result = _graph->setRate(rate)))
            warn("set media rate", result);
        return 1;
    }
    case VolumeRequest:
        if (media::failed(result = _graph->setVolume(volumeValue(takeValue(lParam)))))
            warn("set media volume", result);
        return 1;
    case BalanceRequest:
        if (media::failed(result = _graph->setBalance(balanceValue(static_cast<float>(takeValue(lParam))))))
            warn("set media balance", result);
        return 1;
    case StopTimeRequest:
    {
        const double time = takeValue(lParam);
        if (!_unseekable && setTimeFormat(0))
        {
            const std::int64_t stop = ticksOf(time);
            result = _graph->setPositions(nullptr, media::kNoPositioning, &stop, media::kAbsolutePositioning);
            if (media::failed(result))
                warn("set media stop time", result);
        }
        return 1;
    }
    case TimeQuery:
    {
        double* out = reinterpret_cast<double*>(lParam);
        std::int64_t position = 0;
        double seconds = 0.0;
        if (setTimeFormat(0))
        {
            if (media::failed(result = _graph->getCurrentPosition(position)))
                warn("get media time", result);
            else
                seconds = static_cast<double>(position) / kTicksPerSecond;
        }
        if (out)
            *out = seconds;
        return 1;
    }
    case FrameQuery:
    {
        std::int64_t current = 0, stop = 0;
        if (!setTimeFormat(1))
            return 0;
        if (media::failed(result = _graph->getPositions(current, stop)))
        {
            warn("get media frame", result);
            return 0;
        }
        return static_cast<LRESULT>(current);
    }
    default: break;
    }
    return quv::MessageWindow::handleMessage(window, message, wParam, lParam);
}
