#pragma once
// MediaGraph: plays one media file or URL through FFmpeg, with the controls a
// media player drives: run, pause and stop; positions in media time (100 ns
// units) or frames, with a stop position, segments and a rate; volume and
// balance; and a queue of events (the end of the media) announced through a
// notify callback.
//
// A streaming thread of its own demuxes and decodes. Sound is resampled to
// float at the destination voice's rate and queued to a source voice of the
// engine's voice graph; the voice's frequency ratio follows the rate, so the
// pitch does too. Video frames go to a VideoSink (when one is given) when
// they are due on the graph's clock: the position of the sound the voice
// plays while it plays, else the monotonic clock scaled by the rate (media
// without sound, or before the sound starts and after it runs out). Without a
// sink only the sound is decoded.
//
// Calls come from one controlling thread (any, but one at a time); the
// streaming thread, the voice graph's mixing thread and the sink meet under
// the graph's own lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quv {
namespace audio {
class AudioEngine;
class Voice;
} // namespace audio

namespace media {

// 0 success, 1 a success that answers "no"; negative values are failures.
using Result = long;
const Result kOk = 0;
const Result kFalse = 1;
const Result kNotImplemented = -100001;
const Result kInvalidArgument = -100002;
const Result kNoEvent = -100003;     // no event waited
const Result kNotOpen = -100004;     // the graph has no media
const Result kNotSeekable = -100005; // a stream without known length
const Result kOutOfMemory = -100006;
const Result kNoStream = -100007; // neither sound nor video to play
const Result kNoMediaLibraries = -100008; // FFmpeg's libraries are not installed

inline bool failed(Result result) { return result < 0; }
// Text for a result: FFmpeg's own text for its codes, ours for the others.
std::string resultText(Result result);

enum class TimeFormat
{
    MediaTime, // 100 ns units
    Frame
};

// Flags of setPositions.
const std::uint32_t kNoPositioning = 0;
const std::uint32_t kAbsolutePositioning = 1;
const std::uint32_t kPositioningMask = 3;
const std::uint32_t kSeekToKeyFrame = 4;
const std::uint32_t kSegment = 0x10;
const std::uint32_t kNoFlush = 0x20;
// Capability of checkCapabilities.
const std::uint32_t kCanDoSegments = 0x80;

// Event codes.
const long kEventComplete = 1;
const long kEventEndOfSegment = 0x1C;

enum class GraphState
{
    Stopped,
    Paused,
    Running
};

// A video frame layout offered to a sink: packed BGR (24 bits) or BGRA (32).
struct VideoFormat
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
};

// Where video frames go, on the streaming thread.
class VideoSink
{
public:
    virtual ~VideoSink() = default;
    // Whether the sink takes frames of the format.
    virtual bool checkType(const VideoFormat& format) = 0;
    // The format of the frames that follow.
    virtual void setType(const VideoFormat& format) = 0;
    // One frame: rows bottom row first, each `stride` bytes apart, `size` bytes in all.
    virtual void renderSample(const unsigned char* data, std::size_t size, int stride) = 0;
};

// The voice graph a graph's sound goes to; without an engine the sound is
// decoded but not heard.
struct AudioTarget
{
    std::shared_ptr<audio::AudioEngine> engine;
    audio::Voice* destination = nullptr;
    unsigned sampleRate = 48000;
};

class MediaGraph
{
public:
    MediaGraph();
    // Ends the streaming thread and releases the media and the voice.
    ~MediaGraph();
    MediaGraph(const MediaGraph&) = delete;
    MediaGraph& operator=(const MediaGraph&) = delete;

    // Opens the file or URL, stopped at its start. FFmpeg's code on failure,
    // or kNoStream when it holds neither sound nor (with a sink) video.
    Result open(const std::string& path, const AudioTarget& audio, VideoSink* video);

    Result run();
    Result pause();
    // Stops where it is (the position stays).
    Result stop();
    GraphState getState() const;

    // kOk when the format can be used (frames need a video stream with a known rate), else kFalse.
    Result isFormatSupported(TimeFormat format) const;
    // kOk when every capability asked for is there, else kFalse.
    Result checkCapabilities(std::uint32_t capabilities) const;
    // The format positions are given and answered in; kNotImplemented for frames when unsupported.
    Result setTimeFormat(TimeFormat format);
    Result getDuration(std::int64_t& duration) const;
    // The current position never goes back between two seeks: once answered,
    // a later answer is at least as far, whatever the sound's latency.
    Result getCurrentPosition(std::int64_t& position) const;
    Result getPositions(std::int64_t& current, std::int64_t& stop) const;
    // Null pointers or kNoPositioning leave a position as it is.
    Result setPositions(const std::int64_t* current, std::uint32_t currentFlags, const std::int64_t* stop,
                        std::uint32_t stopFlags);
    // kInvalidArgument for a rate that is not above 0.
    Result setRate(double rate);
    double getRate() const;

    // Hundredths of a decibel, -10000 (silence) to 0; kInvalidArgument outside.
    Result setVolume(long volume);
    // Hundredths of a decibel, -10000 to 10000: above 0 attenuates the left side.
    Result setBalance(long balance);

    // Takes the oldest event; kNoEvent when there is none (nothing is waited for).
    Result getEvent(long& code, std::intptr_t& param1, std::intptr_t& param2, long timeoutMilliseconds);
    Result freeEventParams(long code, std::intptr_t param1, std::intptr_t param2);
    // Called on the streaming thread after each event is queued.
    void setNotify(std::function<void()> notify);

    // Whether the graph holds a video stream that goes to a sink.
    bool hasVideo() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace media
} // namespace quv
