#pragma once
// QuvAudio: a media player (object type 5): an audio or video file, or a URL,
// played through a MediaGraph. Scripts drive it by id through the facade; each
// request is posted to the player's message window and carried out on its
// thread, so a seek or a state change never blocks the script; only the two
// position queries wait for their answer. The end of the media raises
// MEDIA_EVENT (kind 1), at the first end only for a looping player whose
// media can be played in segments.
//
// Threads: the main thread opens the player, posts requests and reads the
// stored fields; the player thread makes every other graph call; the graph's
// streaming thread reaches the player only through the notice message 1025.

#include "core/Object.h"
#include "core/QuvMessageWindow.h"

#include <osg/ref_ptr>

#include <atomic>
#include <memory>
#include <string>

class QuvSoundMixer;

namespace quv {
namespace media {
class MediaGraph;
class VideoSink;
} // namespace media
} // namespace quv

class QuvAudio : public quv::Object, public quv::MessageWindow
{
public:
    // Requests to the player's window.
    enum Request : quv::win::UINT
    {
        GraphNotice = 1025,
        PlayRequest = 1026,
        PauseRequest = 1027,
        StopRequest = 1028,
        SeekRequest = 1029,      // a double time (lParam), segment flag (wParam)
        FrameRequest = 1030,     // the frame in wParam
        RateRequest = 1031,      // a double rate
        VolumeRequest = 1032,    // a double volume 0..1
        BalanceRequest = 1033,   // a double balance -1..1
        StopTimeRequest = 1034,  // a double time
        TimeQuery = 1035,        // the caller's double (lParam)
        FrameQuery = 1036        // the frame as the result
    };

    QuvAudio();
    ~QuvAudio() override;

    int GetObjectType() const override { return 5; }
    // Stores the flag; activating plays a playing player on, deactivating
    // pauses it (stops it when it cannot be positioned). The state stays.
    void SetObjectActive(bool active) override;
    // Whether the player is a video texture.
    virtual bool isVideo() const { return false; }
    // Opens the file or URL on the device (a device number); false, logged, on failure.
    virtual bool open(const std::string& path, int device);

    // ---- Main thread.
    void play();
    void stop();
    void pause();
    // -1 toggles the loop flag, other values set it.
    void setLoop(int loop);
    // Posts the request with the value (null for 0.0).
    void post(quv::win::UINT message, quv::win::WPARAM wParam, double value);
    // Seconds; waits for the player thread.
    double getTime();
    // The current frame; 0 with the frame-by-frame warning for media without frames.
    int getFrame();
    double getDuration() const { return _duration; }
    int getFrameCount() const { return _frameCount; }
    int getState() const { return _state.load(); }
    bool getLoop() const { return _loop.load(); }
    const char* getFilename() const { return _fileName.c_str(); }
    void setFilename(const std::string& name) { _fileName = name; }

    // Forgets the outputs probed for players' devices (engine shutdown).
    static void clearDeviceList();
    // The UTF-8 path a player opens: the name itself (FFmpeg takes '/' and URLs as they are).
    static std::string toMediaPath(const std::string& path) { return path; }
    // The volume request's value in hundredths of a decibel (0 → -10000, 1 → 0).
    static long volumeValue(double volume);
    // The balance request's value as the graph gets it (1 → 10000).
    static long balanceValue(float balance);

protected:
    std::u16string getClassName() const override { return u"QuvAudio_MessageWindow"; }
    quv::win::LRESULT handleMessage(quv::win::HWND window, quv::win::UINT message, quv::win::WPARAM wParam,
                                    quv::win::LPARAM lParam) override;

    // Builds and opens the graph with the device's sound and the video sink
    // (null: sound only), then initGraph; false, logged, on failure.
    bool openGraph(const std::string& path, int device, quv::media::VideoSink* video);
    // Reads the graph's capabilities, starts the thread, cues the graph.
    bool initGraph(const std::string& path);

    // Ends the player thread and the graph (a derived class whose sink the
    // graph writes into calls it before freeing the sink).
    void closeGraph();

    std::unique_ptr<quv::media::MediaGraph> _graph;

private:
    void handleGraphEvents();
    bool setTimeFormat(int format);
    void seek(double time, bool segment);
    void rewind();
    // Warning lines; the player thread logs whole lines through the notify handler.
    void warn(const char* what, long result);
    void warnNoFrames() const;

    osg::ref_ptr<QuvSoundMixer> _mixer; // the device's submix the sound goes to
    std::string _fileName;
    std::atomic<bool> _loop{false};
    bool _unseekable = false;
    bool _frameCapable = false;
    bool _segmentCapable = false;
    std::atomic<int> _state{0};
    int _timeFormat = 0;
    double _startPosition = 0.0;
    double _duration = 0.0;
    int _frameCount = 0;
};
