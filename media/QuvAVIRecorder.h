#pragma once
// QuvAVIRecorder: records what the main window shows. The draw thread reads
// each finished frame into a back buffer and exchanges it with the front one;
// a capture thread hands a copy of the front frame to the recorder at a fixed
// rate, so a recording of t seconds holds t × fps frames whatever the drawing
// rate (the newest frame repeats when drawing is slower, frames are skipped
// when it is faster).
//
// The recorder is the one the plug-in library named by `plugin` makes, else the
// built-in AVI writer. The display facade owns one for the
// main window and releases it after every stop.
//
// Threads: start and stop on the main thread, captureFrame on the draw thread
// with the main window's context current, the capture thread inside.

#include "core/Referenced.h"
#include "media/QuvScreenRecorder.h"

#include <osg/ref_ptr>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace osgDB {
class DynamicLibrary;
}

class QuvAVIRecorder : public quv::Referenced
{
public:
    // Not recording, for the window (an X Window id).
    explicit QuvAVIRecorder(unsigned long window);

    // Stops a running recording, then starts one into the file. False (not
    // recording, the reason logged) for a frame rate that is not above 0, a
    // plug-in that cannot be loaded or makes no recorder, or a recorder that
    // cannot open the file.
    bool start(const std::string& file, float fps, int width, int height);
    // Ends the recording and releases the recorder; false when not recording.
    bool stop();
    bool isRecording() const { return _running.load(); }
    // Reads the frame just drawn from the current framebuffer.
    void captureFrame();

    // Whether the pointer is drawn into the frames.
    bool drawCursor = false;
    // The recorder plug-in library the next start loads ("quv.AVIRecorder.plugin");
    // empty for the built-in AVI writer.
    std::string plugin;

    // What the last start was given.
    const std::string& getFile() const { return _file; }
    float getFps() const { return _fps; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // The frames handed to the recorder since the last start.
    int getFrameCount() const { return _framesWritten.load(); }
    unsigned long getWindow() const { return _window; }
    // The running recorder; null when not recording.
    QuvScreenRecorder* getRecorder() const { return _recorder.get(); }

protected:
    ~QuvAVIRecorder() override;

private:
    // Makes the plug-in's recorder or the built-in one; null (logged) on failure.
    QuvScreenRecorder* makeRecorder();
    void run();

    unsigned long _window;
    std::atomic<bool> _running{false};
    osg::ref_ptr<QuvScreenRecorder> _recorder;
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    std::thread _thread;
    std::string _file;
    float _fps = 0.0f;
    int _width = 0;
    int _height = 0;
    std::atomic<int> _framesWritten{0};

    std::mutex _frameMutex; // guards _front
    std::vector<unsigned char> _front;
    std::vector<unsigned char> _back; // draw thread only
};
