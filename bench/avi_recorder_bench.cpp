// The screen recorder's two costs at 640 x 480: what the draw thread pays per
// frame (the pixel read and the exchange of the frame buffers) in a pbuffer
// context, and the AVI writer's throughput (frames queued and written to a
// file in the system's temporary folder, finished with header and index).
// Needs a display for the capture (xvfb-run -a); without one it is skipped.
//
//   quv_bench_avi_recorder [--benchmark_min_time=S]

#include "media/QuvAVIRecorder.h"
#include "media/QuvDefaultScreenRecorder.h"

#include <benchmark/benchmark.h>

#include <osg/GraphicsContext>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int kWidth = 640;
const int kHeight = 480;

std::string scratchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_CaptureFrame(benchmark::State& state)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->width = kWidth;
    traits->height = kHeight;
    traits->pbuffer = true;
    traits->doubleBuffer = true;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!context || !context->realize() || !context->makeCurrent())
    {
        state.SkipWithError("no pbuffer context (is there a display?)");
        return;
    }
    const std::string file = scratchFile("quv_bench_capture.avi");
    osg::ref_ptr<QuvAVIRecorder> recorder = new QuvAVIRecorder(0);
    // A slow recording rate keeps the capture thread's copies out of the timing.
    if (!recorder->start(file, 1.0f, kWidth, kHeight))
    {
        state.SkipWithError("cannot record");
        return;
    }
    for (auto _ : state)
        recorder->captureFrame();
    recorder->stop();
    context->releaseContext();
    context->close();
    std::remove(file.c_str());
}
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMicrosecond);

void BM_WriterThroughput(benchmark::State& state)
{
    const int frames = 60;
    const std::vector<unsigned char> frame(static_cast<std::size_t>(kWidth) * kHeight * 3, 0x5a);
    const std::string file = scratchFile("quv_bench_writer.avi");
    for (auto _ : state)
    {
        osg::ref_ptr<QuvScreenRecorder> recorder = new QuvDefaultScreenRecorder;
        quv::Data data;
        data.setValue("filename", file.c_str());
        data.setValue("width", kWidth);
        data.setValue("height", kHeight);
        data.setValue("framerate", 30.0f);
        if (!recorder->open(data))
        {
            state.SkipWithError("cannot create the file");
            return;
        }
        for (int i = 0; i < frames; ++i)
            recorder->write(new PixelDataPacket(std::vector<unsigned char>(frame)));
        recorder->close(quv::Data());
    }
    state.SetBytesProcessed(state.iterations() * frames * static_cast<std::int64_t>(frame.size()));
    std::remove(file.c_str());
}
BENCHMARK(BM_WriterThroughput)->Unit(benchmark::kMillisecond);

} // namespace
