// A video texture's main-thread cost per frame at 1280 x 720 (BGR): the swap
// of a newly decoded frame into the image (after the streaming thread's copy
// of the frame, timed apart), and the swap followed by the texture's upload
// through its pixel buffer in a pbuffer context (with glFinish). The upload
// needs a display (xvfb-run -a); without one it is skipped.
//
//   quv_bench_video_texture [--benchmark_min_time=S]

#include "media/CTextureRenderer.h"

#include <benchmark/benchmark.h>

#include <osg/GL>
#include <osg/GraphicsContext>
#include <osg/State>
#include <osg/Texture2D>

#include <vector>

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kStride = kWidth * 3;

struct Source
{
    std::vector<unsigned char> frame = std::vector<unsigned char>(static_cast<std::size_t>(kStride) * kHeight, 0x40);
    CTextureRenderer renderer{CTextureRenderer::makeImage()};
    Source()
    {
        quv::media::VideoFormat format;
        format.width = kWidth;
        format.height = kHeight;
        format.bitsPerPixel = 24;
        renderer.checkType(format);
        renderer.setType(format);
        renderer.swapFrame();
    }
};

void BM_StreamingCopy(benchmark::State& state)
{
    Source source;
    for (auto _ : state)
        source.renderer.renderSample(source.frame.data(), source.frame.size(), kStride);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.frame.size()));
}
BENCHMARK(BM_StreamingCopy)->Unit(benchmark::kMicrosecond);

void BM_Swap(benchmark::State& state)
{
    Source source;
    for (auto _ : state)
    {
        state.PauseTiming();
        source.renderer.renderSample(source.frame.data(), source.frame.size(), kStride);
        state.ResumeTiming();
        source.renderer.swapFrame();
    }
}
BENCHMARK(BM_Swap)->Unit(benchmark::kMicrosecond);

void BM_SwapAndUpload(benchmark::State& state)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->width = 64;
    traits->height = 64;
    traits->pbuffer = true;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!context || !context->realize() || !context->makeCurrent())
    {
        state.SkipWithError("no pbuffer context (is there a display?)");
        return;
    }
    Source source;
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(source.renderer.getImage());
    texture->setResizeNonPowerOfTwoHint(false);
    osg::State& glState = *context->getState();
    texture->apply(glState);
    for (auto _ : state)
    {
        state.PauseTiming();
        source.renderer.renderSample(source.frame.data(), source.frame.size(), kStride);
        state.ResumeTiming();
        source.renderer.swapFrame();
        texture->apply(glState);
        glFinish();
    }
    context->releaseContext();
    context->close();
}
BENCHMARK(BM_SwapAndUpload)->Unit(benchmark::kMicrosecond);

} // namespace
