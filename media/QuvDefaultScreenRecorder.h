#pragma once
// QuvDefaultScreenRecorder: the built-in recorder, writing an uncompressed
// 24-bit AVI file through AVIWriter.

#include "media/QuvScreenRecorder.h"

#include <memory>

class AVIWriter;

class QuvDefaultScreenRecorder : public QuvScreenRecorder
{
public:
    QuvDefaultScreenRecorder();

    // "Default Screen Recorder".
    const char* getName() const override;
    // Creates the file and queues its header; false when "framerate" is not a
    // positive number ("** ERROR: Invalid recording frame rate: <fps>") or the
    // file cannot be created.
    bool open(const quv::Data& data) override;
    // Finishes the file; false when no recording was open or a write failed.
    bool close(const quv::Data& data) override;
    // Queues the frame; false when no recording is open or the frame was dropped.
    bool write(QuvScreenData* frame) override;

protected:
    ~QuvDefaultScreenRecorder() override;

private:
    std::unique_ptr<AVIWriter> _writer;
};

// Whether a recording frame rate can be used (above 0 and finite); logs
// "** ERROR: Invalid recording frame rate: <fps>" when not.
bool checkRecordingFrameRate(float fps);
