#pragma once
// QuvAVIRecorder: the screen recorder bound to the main window. While it
// records, every drawn frame is handed to it.
// Stand-in: nothing is written; start checks the file's folder and keeps its
// arguments, and frames are counted.

#include <osg/Referenced>

#include <string>

class QuvAVIRecorder : public osg::Referenced
{
public:
    // Not recording, for the window (an X Window id).
    explicit QuvAVIRecorder(unsigned long window) : _window(window) {}

    // Starts recording into the file; false (not recording) when its folder does not exist.
    bool start(const std::string& file, float fps, int width, int height);
    // Stops recording.
    void stop() { _recording = false; }
    bool isRecording() const { return _recording; }
    // Takes the frame just drawn.
    void captureFrame() { ++_frames; }

    // Whether the pointer is drawn into the frames.
    bool drawCursor = false;

    // What the last start was given, and the frames taken since.
    const std::string& getFile() const { return _file; }
    float getFps() const { return _fps; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getFrameCount() const { return _frames; }
    unsigned long getWindow() const { return _window; }

protected:
    ~QuvAVIRecorder() override = default;

private:
    unsigned long _window;
    bool _recording = false;
    std::string _file;
    float _fps = 0.0f;
    int _width = 0;
    int _height = 0;
    int _frames = 0;
};
