#pragma once
// CTextureRenderer: the end of a video texture's graph. The streaming thread
// copies every decoded frame into the back frame; once per rendered frame the
// main thread exchanges it with the front frame, which the image shows, so a
// frame is never shown half written and no pixels are copied on the main
// thread. The first format offered decides BGR or BGRA for good.
//
// Threads: checkType, setType and renderSample on the streaming thread;
// swapFrame, the image, the pending and live-update flags on the main thread.
// The lock guards the back frame; the two flags it sets are atomics, as
// swapFrame looks at them before taking the lock.

#include "platform/media/MediaGraph.h"

#include <osg/Image>
#include <osg/ref_ptr>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class CTextureRenderer : public quv::media::VideoSink
{
public:
    struct FrameBuffer
    {
        int width = 0;
        int height = 0;
        int bytesPerPixel = 3;
        int pixelFormat = 0x80E0; // GL_BGR
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t size() const { return static_cast<std::size_t>(width) * height * bytesPerPixel; }
    };

    // A renderer showing its frames in the image.
    explicit CTextureRenderer(osg::Image* image);
    // Points the image at no data, or hands it the front array while scripts view its bytes.
    ~CTextureRenderer() override;

    bool checkType(const quv::media::VideoFormat& format) override;
    void setType(const quv::media::VideoFormat& format) override;
    // Copies the frame row by row with its stride, never past `size` bytes.
    void renderSample(const unsigned char* data, std::size_t size, int stride) override;

    // Main thread: puts the newest frame into the image. While scripts view
    // the image's bytes the image keeps them: it takes the front array and
    // `replaceImage` is told of a fresh image for the texture.
    void swapFrame();
    // Main thread: marks a frame placed without live update as modified; false when none was pending.
    bool updateImage();

    void setLiveUpdate(bool on) { _liveUpdate = on; }
    bool getLiveUpdate() const { return _liveUpdate; }
    osg::Image* getImage() const { return _image.get(); }
    // The front frame's geometry (main thread).
    int getWidth() const { return _front.width; }
    int getHeight() const { return _front.height; }
    // A new dynamic image uploading through a pixel buffer object.
    static osg::Image* makeImage();
    // Called with the fresh image when the viewed one was handed its bytes.
    std::function<void(osg::Image*)> replaceImage;

private:
    // Gives the front array to the image scripts view and starts a fresh image.
    void releaseViewedImage();

    osg::ref_ptr<osg::Image> _image;
    std::atomic<int> _acceptedBits{0};
    FrameBuffer _front;
    FrameBuffer _back;
    std::mutex _lock;
    std::atomic<bool> _newFrame{false};
    std::atomic<bool> _formatChanged{false};
    bool _pendingUpdate = false;
    bool _liveUpdate = true;
};
