#include "platform/media/MediaGraph.h"

#include "platform/Clock.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioVoices.h"

#include "platform/media/FFmpegLibraries.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>

namespace quv {
namespace media {

namespace {

const std::int64_t kTicksPerSecond = 10000000;
// Sound is queued this far ahead of the clock.
const double kAudioLead = 0.3;
const std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

// FFmpeg's functions: a graph calls them only once open() has found them.
const FFmpegLibraries& ff() { return *ffmpegLibraries(); }

std::int64_t ticksOf(std::int64_t value, AVRational base)
{
    return ff().av_rescale_q(value, base, AVRational{1, static_cast<int>(kTicksPerSecond)});
}

} // namespace

std::string resultText(Result result)
{
    switch (result)
    {
    case kOk: return "Success";
    case kFalse: return "Success (false)";
    case kNotImplemented: return "The requested function is not implemented";
    case kInvalidArgument: return "Invalid argument";
    case kNoEvent: return "No event";
    case kNotOpen: return "No media is open";
    case kNotSeekable: return "The media cannot be positioned";
    case kOutOfMemory: return "Out of memory";
    case kNoStream: return "The media holds nothing that can be played";
    default: break;
    }
    if (result == kNoMediaLibraries)
        return "FFmpeg's libraries cannot be loaded (" + ffmpegLoadError() + ")";
    // Other codes come from FFmpeg, which a graph has loaded to give them.
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    if (!ffmpegLibraries() || ff().av_strerror(static_cast<int>(result), text, sizeof(text)) < 0)
        return "Unknown error " + std::to_string(result);
    return text;
}

struct MediaGraph::Impl : public audio::VoiceCallback
{
    // The graph's own types, here rather than in the file's anonymous
    // namespace: a field's type must not be local to one translation unit
    // when the class is not.

    struct Event
    {
        long code;
        std::intptr_t param1;
        std::intptr_t param2;
    };

    struct FormatCloser
    {
        void operator()(AVFormatContext* c) const { ff().avformat_close_input(&c); }
    };
    struct CodecCloser
    {
        void operator()(AVCodecContext* c) const { ff().avcodec_free_context(&c); }
    };
    struct FrameFreer
    {
        void operator()(AVFrame* f) const { ff().av_frame_free(&f); }
    };
    struct PacketFreer
    {
        void operator()(AVPacket* p) const { ff().av_packet_free(&p); }
    };
    struct ResamplerFreer
    {
        void operator()(SwrContext* s) const { ff().swr_free(&s); }
    };
    struct ScalerFreer
    {
        void operator()(SwsContext* s) const { ff().sws_freeContext(s); }
    };

    // ---- Set at open, then read-only.
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecCloser> audioCodec, videoCodec;
    int audioStream = -1, videoStream = -1;
    VideoSink* sink = nullptr;
    std::int64_t duration = 0; // ticks; 0 when unknown
    bool durationKnown = false;
    bool seekable = false;
    double frameRate = 0.0; // frames per second of the video stream; 0 when unknown
    std::int64_t frameCount = 0;
    std::shared_ptr<audio::AudioEngine> audioEngine;
    audio::SourceVoice* voice = nullptr;
    unsigned outputRate = 48000;

    // ---- Streaming thread only.
    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    std::unique_ptr<SwsContext, ScalerFreer> scaler;
    int scalerWidth = 0, scalerHeight = 0, scalerFormat = -1;
    int sinkBits = 0; // 0 until the first offer
    std::vector<unsigned char> picture;

    // ---- Guarded by mutex.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool quit = false;
    GraphState state = GraphState::Stopped;
    TimeFormat timeFormat = TimeFormat::MediaTime;
    double rate = 1.0;
    // The clock's anchor: ticks at clockStart (running) or now (otherwise).
    // Reading the clock while the sound sets it moves the anchor there.
    mutable std::int64_t clockBase = 0;
    mutable std::int64_t clockStart = 0; // monotonic ns of the anchor
    // Each seek starts a pass; sound queued in an earlier pass no longer sets the clock.
    std::uint64_t clockPass = 0;
    // The latest position answered to a caller in this pass (ticks).
    mutable std::int64_t answered = 0;
    std::int64_t stopPosition = 0;     // ticks; the end unless set
    bool stopPositionSet = false;
    std::int64_t seekTarget = kNoTime; // a seek waiting for the thread
    bool seekFlush = true;
    bool segment = false;              // the current pass ends with an end-of-segment event
    bool ended = false;                // the current pass reached its end
    bool atEndOfStream = false;        // the demuxer has nothing more for this pass
    bool prerollWanted = true;         // show the first frame after a seek or open while paused
    std::int64_t decodeFrom = 0;       // ticks: what decodes before this (a seek's target) is dropped
    std::deque<Event> events;
    std::function<void()> notify;
    // A sound buffer queued to the voice: its serial (the voice's context for
    // it), its samples, the media time of its first sample and its pass.
    struct SoundBuffer
    {
        std::uint64_t serial;
        std::vector<float> samples;
        std::int64_t startTicks;
        std::uint64_t pass;
    };
    // Queued to the voice and not ended yet, oldest first.
    std::list<SoundBuffer> audioBuffers;
    std::uint64_t nextSerial = 1;
    std::size_t queuedAudioFrames = 0;
    std::int64_t nextSoundTicks = 0; // where sound decoded without a time stamp starts

    ~Impl() override = default;

    void onBufferEnd(std::uint64_t context) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A flush ends the buffers behind the one playing first.
        for (auto it = audioBuffers.begin(); it != audioBuffers.end(); ++it)
            if (it->serial == context)
            {
                queuedAudioFrames -= it->samples.size() / 2;
                audioBuffers.erase(it);
                break;
            }
        wake.notify_all();
    }

    std::int64_t endTicks() const { return stopPositionSet ? stopPosition : duration; }

    // The media time of the sound the voice plays, when it plays sound of
    // the current pass; mutex held.
    bool soundPosition(std::int64_t& ticks) const
    {
        std::uint64_t context = 0;
        double frame = 0.0;
        if (!voice || !voice->getPlayPosition(context, frame))
            return false;
        for (const SoundBuffer& buffer : audioBuffers)
            if (buffer.serial == context)
            {
                if (buffer.pass != clockPass)
                    return false;
                ticks = buffer.startTicks + std::llround(frame * kTicksPerSecond / outputRate);
                return true;
            }
        return false;
    }

    // The clock in ticks; mutex held. While the voice plays this pass's sound
    // the sound's position is the clock, so video follows what the device
    // plays; without sound (none in the media, not yet started, or run out)
    // the clock runs on from its anchor at the monotonic clock × rate.
    std::int64_t positionLocked() const
    {
        std::int64_t position = clockBase;
        if (state == GraphState::Running)
        {
            const std::int64_t now = platform::monotonicNanoseconds();
            std::int64_t heard = 0;
            if (soundPosition(heard))
            {
                clockBase = heard;
                clockStart = now;
                position = heard;
            }
            else
                position += static_cast<std::int64_t>(static_cast<double>(now - clockStart) / 100.0 * rate);
        }
        if (durationKnown || stopPositionSet)
            position = std::min(position, endTicks());
        return std::max<std::int64_t>(position, 0);
    }

    // The position as callers are answered; mutex held. When the voice starts
    // to play a pass, the sound it plays lags the clock that ran on before it
    // by the device's latency: the answer then holds until the sound catches
    // up, so time answered never steps back within a pass. Video keeps
    // following the sound itself.
    std::int64_t answeredLocked() const
    {
        answered = std::max(answered, positionLocked());
        if (durationKnown || stopPositionSet)
            answered = std::min(answered, endTicks());
        return answered;
    }

    // Freezes the clock at its position; mutex held.
    void freezeClock()
    {
        clockBase = positionLocked();
        clockStart = platform::monotonicNanoseconds();
    }

    std::int64_t framesToTicks(std::int64_t frames) const
    {
        return frameRate > 0.0 ? static_cast<std::int64_t>(std::llround(frames * kTicksPerSecond / frameRate)) : 0;
    }
    std::int64_t ticksToFrames(std::int64_t ticks) const
    {
        return frameRate > 0.0 ? static_cast<std::int64_t>(std::floor(ticks * frameRate / kTicksPerSecond + 1e-6))
                               : 0;
    }
    std::int64_t toFormat(std::int64_t ticks) const
    {
        return timeFormat == TimeFormat::Frame ? ticksToFrames(ticks) : ticks;
    }
    std::int64_t fromFormat(std::int64_t value) const
    {
        return timeFormat == TimeFormat::Frame ? framesToTicks(value) : value;
    }

    void queueEvent(long code)
    {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(Event{code, 0, 0});
            callback = notify;
        }
        if (callback)
            callback();
    }

    Result openStreams(const std::string& path);
    Result openDecoder(int stream, std::unique_ptr<AVCodecContext, CodecCloser>& codec);
    Result openVoice(const AudioTarget& target);
    void run();
    // Waits until the frame at the time may be shown; false when a seek or
    // the end of the graph came first. Mutex held through the lock.
    bool waitUntilDue(std::unique_lock<std::mutex>& lock, std::int64_t ticks);
    void performSeek(std::unique_lock<std::mutex>& lock);
    void handleAudio(AVFrame& frame, std::int64_t startTicks);
    void handleVideo(AVFrame& frame, std::unique_lock<std::mutex>& lock, std::int64_t ticks);
    // Offers the sink a frame layout; false when it takes neither depth.
    bool offerType(int width, int height, int pixelFormat);
    bool convertPicture(AVFrame& frame, int& stride);
    void finishPass(std::unique_lock<std::mutex>& lock);
};

Result MediaGraph::Impl::openDecoder(int stream, std::unique_ptr<AVCodecContext, CodecCloser>& codec)
{
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* decoder = ff().avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return AVERROR_DECODER_NOT_FOUND;
    codec.reset(ff().avcodec_alloc_context3(decoder));
    if (!codec)
        return kOutOfMemory;
    int error = ff().avcodec_parameters_to_context(codec.get(), parameters);
    if (error >= 0)
    {
        codec->pkt_timebase = format->streams[stream]->time_base;
        error = ff().avcodec_open2(codec.get(), decoder, nullptr);
    }
    if (error < 0)
        codec.reset();
    return error < 0 ? error : kOk;
}

Result MediaGraph::Impl::openStreams(const std::string& path)
{
    AVFormatContext* opened = nullptr;
    int error = ff().avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
    if (error < 0)
        return error;
    format.reset(opened);
    if ((error = ff().avformat_find_stream_info(opened, nullptr)) < 0)
        return error;
    audioStream = ff().av_find_best_stream(opened, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const int video = ff().av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (audioStream >= 0 && failed(openDecoder(audioStream, audioCodec)))
        audioStream = -1;
    if (video >= 0)
    {
        AVStream* stream = opened->streams[video];
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            frameRate = av_q2d(rate);
    }
    if (video >= 0 && sink)
    {
        if (failed(error = openDecoder(video, videoCodec)))
            return error;
        // The sink learns the picture's layout while the graph is built.
        if (!offerType(videoCodec->width, videoCodec->height, videoCodec->pix_fmt))
            return kNoStream;
        scalerWidth = videoCodec->width;
        scalerHeight = videoCodec->height;
        videoStream = video;
    }
    if (audioStream < 0 && videoStream < 0)
        return kNoStream;

    if (opened->duration != AV_NOPTS_VALUE && opened->duration > 0)
    {
        duration = ticksOf(opened->duration, AVRational{1, AV_TIME_BASE});
        durationKnown = true;
    }
    // A stream of unknown length (a live URL) cannot be positioned.
    seekable = durationKnown && opened->pb && (opened->pb->seekable & AVIO_SEEKABLE_NORMAL);
    if (video >= 0 && frameRate > 0.0)
    {
        const std::int64_t counted = opened->streams[video]->nb_frames;
        frameCount = counted > 0 ? counted : std::llround(static_cast<double>(duration) / kTicksPerSecond * frameRate);
    }
    stopPosition = duration;
    return kOk;
}

Result MediaGraph::Impl::openVoice(const AudioTarget& target)
{
    if (audioStream < 0 || !target.engine || !target.destination)
        return kOk;
    outputRate = target.sampleRate;
    // A wave format block: IEEE float, stereo, at the destination's rate.
    std::uint8_t block[18] = {0};
    auto put16 = [&](int at, unsigned v) { block[at] = v & 0xFF; block[at + 1] = (v >> 8) & 0xFF; };
    auto put32 = [&](int at, unsigned v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
    put16(0, 3);
    put16(2, 2);
    put32(4, outputRate);
    put32(8, outputRate * 8);
    put16(12, 8);
    put16(14, 32);
    audio::SourceVoice* made = nullptr;
    if (audio::failed(target.engine->createSourceVoice(made, block, sizeof(block), 0, 32.0f, this)))
        return kOk; // the media plays on, unheard
    if (audio::failed(made->setOutputVoices({target.destination})))
    {
        made->destroyVoice();
        return kOk;
    }
    audioEngine = target.engine;
    voice = made;

    AVChannelLayout stereo;
    ff().av_channel_layout_default(&stereo, 2);
    SwrContext* resampling = nullptr;
    if (ff().swr_alloc_set_opts2(&resampling, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(outputRate),
                            &audioCodec->ch_layout, audioCodec->sample_fmt, audioCodec->sample_rate, 0,
                            nullptr) < 0 ||
        ff().swr_init(resampling) < 0)
    {
        ff().swr_free(&resampling);
        voice->destroyVoice();
        voice = nullptr;
        return kOk;
    }
    resampler.reset(resampling);
    return kOk;
}

void MediaGraph::Impl::handleAudio(AVFrame& frame, std::int64_t startTicks)
{
    if (!voice || !resampler)
        return;
    std::unique_lock<std::mutex> lock(mutex);
    // Samples before a seek's target are dropped.
    std::int64_t skipFrames = 0;
    if (startTicks != kNoTime && startTicks < decodeFrom && seekTarget == kNoTime)
        skipFrames = (decodeFrom - startTicks) * frame.sample_rate / kTicksPerSecond;
    lock.unlock();
    if (startTicks != kNoTime)
        startTicks += skipFrames * kTicksPerSecond / std::max(frame.sample_rate, 1);
    if (skipFrames >= frame.nb_samples)
        return;
    const int capacity = ff().swr_get_out_samples(resampler.get(), frame.nb_samples) + 16;
    std::vector<float> samples(static_cast<std::size_t>(capacity) * 2);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(samples.data())};
    int made = ff().swr_convert(resampler.get(), out, capacity, const_cast<const std::uint8_t**>(frame.extended_data),
                           frame.nb_samples);
    if (made <= 0)
        return;
    const std::int64_t skipOut = skipFrames * outputRate / std::max(frame.sample_rate, 1);
    if (skipOut >= made)
        return;
    samples.erase(samples.begin(), samples.begin() + skipOut * 2);
    samples.resize(static_cast<std::size_t>(made - skipOut) * 2);

    lock.lock();
    // Keep the queue a little ahead of the clock.
    wake.wait(lock, [&] {
        return quit || seekTarget != kNoTime ||
               (queuedAudioFrames < kAudioLead * outputRate && audioBuffers.size() < 60) ||
               (state != GraphState::Running && prerollWanted);
    });
    if (quit || seekTarget != kNoTime)
        return;
    const std::uint64_t serial = nextSerial++;
    if (startTicks == kNoTime)
        startTicks = nextSoundTicks;
    const std::size_t frames = samples.size() / 2;
    nextSoundTicks = startTicks + static_cast<std::int64_t>(frames) * kTicksPerSecond / outputRate;
    audioBuffers.push_back(SoundBuffer{serial, std::move(samples), startTicks, clockPass});
    const std::vector<float>& queued = audioBuffers.back().samples;
    queuedAudioFrames += frames;
    audio::AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(queued.size() * sizeof(float));
    buffer.audioData = reinterpret_cast<const std::uint8_t*>(queued.data());
    buffer.context = serial;
    if (audio::failed(voice->submitSourceBuffer(buffer)))
    {
        queuedAudioFrames -= queued.size() / 2;
        audioBuffers.pop_back();
    }
}

bool MediaGraph::Impl::offerType(int width, int height, int pixelFormat)
{
    const AVPixFmtDescriptor* descriptor = ff().av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    const bool alpha = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA);
    VideoFormat offered;
    offered.width = width;
    offered.height = height;
    // The first offer decides the sink's depth for good.
    offered.bitsPerPixel = sinkBits ? sinkBits : (alpha ? 32 : 24);
    if (!sink->checkType(offered))
    {
        offered.bitsPerPixel = offered.bitsPerPixel == 32 ? 24 : 32;
        if (!sink->checkType(offered))
            return false;
    }
    sinkBits = offered.bitsPerPixel;
    sink->setType(offered);
    return true;
}

bool MediaGraph::Impl::convertPicture(AVFrame& frame, int& stride)
{
    if (!scaler || scalerWidth != frame.width || scalerHeight != frame.height || scalerFormat != frame.format)
    {
        if ((scalerWidth != frame.width || scalerHeight != frame.height) &&
            !offerType(frame.width, frame.height, frame.format))
            return false;
        scaler.reset(ff().sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                    frame.height, sinkBits == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24, SWS_POINT,
                                    nullptr, nullptr, nullptr));
        if (!scaler)
            return false;
        scalerWidth = frame.width;
        scalerHeight = frame.height;
        scalerFormat = frame.format;
    }
    // Rows padded to 4 bytes, bottom row first, as a bitmap stores them.
    stride = (frame.width * sinkBits / 8 + 3) & ~3;
    picture.assign(static_cast<std::size_t>(stride) * frame.height, 0);
    std::uint8_t* rows[4] = {picture.data() + static_cast<std::size_t>(stride) * (frame.height - 1), nullptr, nullptr,
                             nullptr};
    int strides[4] = {-stride, 0, 0, 0};
    ff().sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rows, strides);
    return true;
}

bool MediaGraph::Impl::waitUntilDue(std::unique_lock<std::mutex>& lock, std::int64_t ticks)
{
    for (;;)
    {
        if (quit || seekTarget != kNoTime)
            return false;
        if (prerollWanted && state != GraphState::Running)
            return true;
        if (state == GraphState::Running)
        {
            const std::int64_t now = positionLocked();
            if (now >= ticks || ended)
                return true;
            const double seconds = static_cast<double>(ticks - now) / kTicksPerSecond / std::max(rate, 1e-3);
            wake.wait_for(lock, std::chrono::duration<double>(std::min(seconds, 0.05)));
        }
        else
            wake.wait(lock);
    }
}

void MediaGraph::Impl::handleVideo(AVFrame& frame, std::unique_lock<std::mutex>& lock, std::int64_t ticks)
{
    if (ticks != kNoTime && ticks + framesToTicks(1) / 2 < decodeFrom)
        return; // before a seek's target
    lock.unlock();
    int stride = 0;
    const bool converted = convertPicture(frame, stride);
    lock.lock();
    if (!converted || !waitUntilDue(lock, ticks == kNoTime ? 0 : ticks))
        return;
    prerollWanted = false;
    lock.unlock();
    sink->renderSample(picture.data(), picture.size(), stride);
    lock.lock();
}

void MediaGraph::Impl::performSeek(std::unique_lock<std::mutex>& lock)
{
    const std::int64_t target = seekTarget;
    const bool flush = seekFlush;
    seekTarget = kNoTime;
    decodeFrom = target;
    ended = false;
    atEndOfStream = false;
    lock.unlock();
    if (flush && voice)
        voice->flushSourceBuffers();
    ff().av_seek_frame(format.get(), -1, ff().av_rescale(target, AV_TIME_BASE, kTicksPerSecond), AVSEEK_FLAG_BACKWARD);
    if (audioCodec)
        ff().avcodec_flush_buffers(audioCodec.get());
    if (videoCodec)
        ff().avcodec_flush_buffers(videoCodec.get());
    lock.lock();
    wake.notify_all();
}

void MediaGraph::Impl::finishPass(std::unique_lock<std::mutex>& lock)
{
    // The end comes when the clock reaches it, not when decoding does.
    for (;;)
    {
        if (quit || seekTarget != kNoTime)
            return;
        if (state == GraphState::Running)
        {
            const std::int64_t now = positionLocked();
            if (now >= endTicks())
                break;
            const double seconds = static_cast<double>(endTicks() - now) / kTicksPerSecond / std::max(rate, 1e-3);
            wake.wait_for(lock, std::chrono::duration<double>(std::min(seconds, 0.05)));
        }
        else
            wake.wait(lock);
    }
    ended = true;
    const long code = segment ? kEventEndOfSegment : kEventComplete;
    lock.unlock();
    queueEvent(code);
    lock.lock();
}

void MediaGraph::Impl::run()
{
    std::unique_ptr<AVPacket, PacketFreer> packet(ff().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(ff().av_frame_alloc());
    std::unique_lock<std::mutex> lock(mutex);
    while (!quit)
    {
        if (seekTarget != kNoTime)
        {
            performSeek(lock);
            continue;
        }
        // Nothing to do: stopped, ended, or paused with the first frame shown.
        if (state == GraphState::Stopped || ended || (state == GraphState::Paused && !prerollWanted) ||
            (state == GraphState::Paused && videoStream < 0))
        {
            wake.wait(lock);
            continue;
        }
        if (atEndOfStream)
        {
            finishPass(lock);
            continue;
        }
        lock.unlock();
        const int read = ff().av_read_frame(format.get(), packet.get());
        AVCodecContext* codec = nullptr;
        int stream = -1;
        if (read >= 0)
        {
            stream = packet->stream_index;
            codec = stream == audioStream ? audioCodec.get() : stream == videoStream ? videoCodec.get() : nullptr;
            if (codec)
                ff().avcodec_send_packet(codec, packet.get());
            ff().av_packet_unref(packet.get());
        }
        else
        {
            // Drain both decoders.
            for (AVCodecContext* c : {audioCodec.get(), videoCodec.get()})
                if (c)
                    ff().avcodec_send_packet(c, nullptr);
        }
        lock.lock();
        std::vector<std::pair<AVCodecContext*, int>> decoders;
        if (codec)
            decoders.emplace_back(codec, stream);
        else if (read < 0)
        {
            if (audioCodec)
                decoders.emplace_back(audioCodec.get(), audioStream);
            if (videoCodec)
                decoders.emplace_back(videoCodec.get(), videoStream);
        }
        for (const auto& decoder : decoders)
        {
            while (!quit && seekTarget == kNoTime)
            {
                lock.unlock();
                const int received = ff().avcodec_receive_frame(decoder.first, frame.get());
                lock.lock();
                if (received < 0)
                    break;
                const std::int64_t pts = frame->best_effort_timestamp;
                const std::int64_t ticks =
                    pts == AV_NOPTS_VALUE ? kNoTime : ticksOf(pts, format->streams[decoder.second]->time_base);
                if (ticks != kNoTime && ticks >= endTicks() && (durationKnown || stopPositionSet))
                {
                    ff().av_frame_unref(frame.get());
                    atEndOfStream = true;
                    break;
                }
                if (decoder.second == videoStream)
                    handleVideo(*frame, lock, ticks);
                else
                {
                    lock.unlock();
                    handleAudio(*frame, ticks);
                    lock.lock();
                }
                ff().av_frame_unref(frame.get());
            }
        }
        if (read < 0 && seekTarget == kNoTime)
            atEndOfStream = true;
    }
}

MediaGraph::MediaGraph() : _impl(new Impl) {}

MediaGraph::~MediaGraph()
{
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->quit = true;
        _impl->wake.notify_all();
    }
    if (_impl->thread.joinable())
        _impl->thread.join();
    // No end notice comes after the voice is gone, so its buffers may go too.
    if (_impl->voice)
        _impl->voice->destroyVoice();
}

Result MediaGraph::open(const std::string& path, const AudioTarget& audio, VideoSink* video)
{
    if (_impl->format)
        return kInvalidArgument;
    if (!ffmpegLibraries())
        return kNoMediaLibraries;
    _impl->sink = video;
    Result result = _impl->openStreams(path);
    if (failed(result))
    {
        _impl->format.reset();
        return result;
    }
    _impl->openVoice(audio);
    _impl->thread = std::thread(&Impl::run, _impl.get());
    return kOk;
}

Result MediaGraph::run()
{
    if (!_impl->format)
        return kNotOpen;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    if (_impl->state != GraphState::Running)
    {
        // A run from rest plays to the end as a whole; segments are the
        // passes a seek starts while running (a seamless loop).
        if (_impl->state == GraphState::Stopped)
            _impl->segment = false;
        _impl->clockStart = platform::monotonicNanoseconds();
        _impl->state = GraphState::Running;
        if (_impl->voice)
            _impl->voice->start();
    }
    _impl->wake.notify_all();
    return kOk;
}

Result MediaGraph::pause()
{
    if (!_impl->format)
        return kNotOpen;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->freezeClock();
    if (_impl->state == GraphState::Stopped)
        _impl->prerollWanted = true;
    _impl->state = GraphState::Paused;
    if (_impl->voice)
        _impl->voice->stop();
    _impl->wake.notify_all();
    return kOk;
}

Result MediaGraph::stop()
{
    if (!_impl->format)
        return kNotOpen;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->freezeClock();
    _impl->state = GraphState::Stopped;
    if (_impl->voice)
    {
        _impl->voice->stop();
        _impl->voice->flushSourceBuffers();
    }
    _impl->wake.notify_all();
    return kOk;
}

GraphState MediaGraph::getState() const
{
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->state;
}

Result MediaGraph::isFormatSupported(TimeFormat format) const
{
    if (format == TimeFormat::MediaTime)
        return kOk;
    return _impl->frameRate > 0.0 ? kOk : kFalse;
}

Result MediaGraph::checkCapabilities(std::uint32_t capabilities) const
{
    if (!_impl->format)
        return kNotOpen;
    const std::uint32_t supported = _impl->seekable ? kCanDoSegments : 0;
    return (capabilities & ~supported) == 0 ? kOk : kFalse;
}

Result MediaGraph::setTimeFormat(TimeFormat format)
{
    if (isFormatSupported(format) != kOk)
        return kNotImplemented;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->timeFormat = format;
    return kOk;
}

Result MediaGraph::getDuration(std::int64_t& duration) const
{
    if (!_impl->format)
        return kNotOpen;
    if (!_impl->durationKnown)
        return kNotSeekable;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    duration = _impl->timeFormat == TimeFormat::Frame ? _impl->frameCount : _impl->duration;
    return kOk;
}

Result MediaGraph::getCurrentPosition(std::int64_t& position) const
{
    if (!_impl->format)
        return kNotOpen;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    position = _impl->toFormat(_impl->answeredLocked());
    return kOk;
}

Result MediaGraph::getPositions(std::int64_t& current, std::int64_t& stop) const
{
    if (!_impl->format)
        return kNotOpen;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    current = _impl->toFormat(_impl->answeredLocked());
    stop = _impl->toFormat(_impl->endTicks());
    return kOk;
}

Result MediaGraph::setPositions(const std::int64_t* current, std::uint32_t currentFlags, const std::int64_t* stop,
                                std::uint32_t stopFlags)
{
    if (!_impl->format)
        return kNotOpen;
    const bool moveCurrent = current && (currentFlags & kPositioningMask) == kAbsolutePositioning;
    const bool moveStop = stop && (stopFlags & kPositioningMask) == kAbsolutePositioning;
    if (((current && (currentFlags & kPositioningMask) > kAbsolutePositioning) ||
         (stop && (stopFlags & kPositioningMask) > kAbsolutePositioning)))
        return kNotImplemented;
    if ((moveCurrent || moveStop) && !_impl->seekable)
        return kNotSeekable;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    if (moveStop)
    {
        _impl->stopPosition = std::max<std::int64_t>(0, _impl->fromFormat(*stop));
        _impl->stopPositionSet = true;
    }
    if (moveCurrent)
    {
        std::int64_t target = std::max<std::int64_t>(0, _impl->fromFormat(*current));
        if (_impl->durationKnown)
            target = std::min(target, _impl->duration);
        _impl->seekTarget = target;
        ++_impl->clockPass;
        _impl->seekFlush = !(currentFlags & kNoFlush);
        _impl->segment = (currentFlags & kSegment) != 0;
        _impl->clockBase = target;
        _impl->clockStart = platform::monotonicNanoseconds();
        _impl->answered = target;
        _impl->ended = false;
        _impl->prerollWanted = _impl->state != GraphState::Running;
    }
    else if (moveStop && _impl->positionLocked() < _impl->endTicks())
        _impl->ended = false;
    _impl->wake.notify_all();
    return kOk;
}

Result MediaGraph::setRate(double rate)
{
    if (!_impl->format)
        return kNotOpen;
    if (!(rate > 0.0) || !std::isfinite(rate))
        return kInvalidArgument;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->freezeClock();
    _impl->rate = rate;
    if (_impl->voice && audio::failed(_impl->voice->setFrequencyRatio(static_cast<float>(rate))))
        return kInvalidArgument;
    _impl->wake.notify_all();
    return kOk;
}

double MediaGraph::getRate() const
{
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->rate;
}

namespace {

float gainOf(long hundredthsOfDecibel)
{
    return hundredthsOfDecibel <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

} // namespace

Result MediaGraph::setVolume(long volume)
{
    if (volume < -10000 || volume > 0)
        return kInvalidArgument;
    if (!_impl->format)
        return kNotOpen;
    if (!_impl->voice)
        return _impl->audioStream >= 0 ? kOk : kNotImplemented;
    return audio::failed(_impl->voice->setVolume(gainOf(volume))) ? kInvalidArgument : kOk;
}

Result MediaGraph::setBalance(long balance)
{
    if (balance < -10000 || balance > 10000)
        return kInvalidArgument;
    if (!_impl->format)
        return kNotOpen;
    if (!_impl->voice)
        return _impl->audioStream >= 0 ? kOk : kNotImplemented;
    const float levels[2] = {balance > 0 ? gainOf(-balance) : 1.0f, balance < 0 ? gainOf(balance) : 1.0f};
    return audio::failed(_impl->voice->setChannelVolumes(2, levels)) ? kInvalidArgument : kOk;
}

Result MediaGraph::getEvent(long& code, std::intptr_t& param1, std::intptr_t& param2, long)
{
    std::lock_guard<std::mutex> lock(_impl->mutex);
    if (_impl->events.empty())
        return kNoEvent;
    const Impl::Event event = _impl->events.front();
    _impl->events.pop_front();
    code = event.code;
    param1 = event.param1;
    param2 = event.param2;
    return kOk;
}

Result MediaGraph::freeEventParams(long, std::intptr_t, std::intptr_t) { return kOk; }

void MediaGraph::setNotify(std::function<void()> notify)
{
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->notify = std::move(notify);
}

bool MediaGraph::hasVideo() const { return _impl->videoStream >= 0; }

} // namespace media
} // namespace quv
