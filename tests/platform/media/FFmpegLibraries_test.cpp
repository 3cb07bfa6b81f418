// FFmpeg's libraries (and the codec libraries they need) load into a process
// only when it opens media, so a process that never plays any starts without
// them.

#include "platform/media/FFmpegLibraries.h"
#include "platform/media/MediaGraph.h"

#include "tests/media/MediaClips.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace quv;

bool decoderLoaded()
{
    return dlopen("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

// Runs in a process of its own (the death-test child re-runs this test alone),
// so no earlier test has opened media in it.
TEST(FFmpegLibraries, LoadOnlyWhenAGraphOpensMedia)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    quvtest::TempDir folder;
    const std::string clip = quvtest::makeColourClip(folder, 32, 24);
    ASSERT_FALSE(clip.empty());
    EXPECT_EXIT(
        {
            if (decoderLoaded())
            {
                std::fprintf(stderr, "loaded before any media\n");
                std::exit(1);
            }
            media::MediaGraph graph;
            const media::Result opened = graph.open(clip, media::AudioTarget{}, nullptr);
            if (media::failed(opened) || !decoderLoaded() || !media::ffmpegLibraries())
            {
                std::fprintf(stderr, "not loaded with the media: %s\n", media::resultText(opened).c_str());
                std::exit(1);
            }
            std::fprintf(stderr, "loaded with the media\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "loaded with the media");
}

} // namespace
