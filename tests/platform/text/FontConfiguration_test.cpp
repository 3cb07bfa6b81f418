// fontconfig's configuration is given back at exit only when no user still
// holds fontconfig objects: giving it back under an open font aborts the
// process (fontconfig asserts that its caches are unreferenced), keeping it
// leaves what its parse allocated unreachable (the leak check of the
// sanitizer build fails the exit code). Each case exits in a fresh process.
// Calls into fontconfig from two threads are made one at a time.

#include "platform/text/FontConfiguration.h"
#include "platform/text/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#ifdef QUV_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using quv::text::FontConfigurationCall;
using quv::text::FontConfigurationUse;

// What an open Xft font keeps: a matched pattern, which holds a reference on
// fontconfig's caches.
FcPattern* matchSans()
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// A font that its owner closes only during static destruction, after the
// release at exit has run (as a window thread's painter may).
struct FontClosedLate
{
    std::unique_ptr<FontConfigurationUse> use;
    FcPattern* match = nullptr;

    ~FontClosedLate()
    {
        if (match)
            FcPatternDestroy(match);
        use.reset();
    }
};

class FontConfigurationExit : public ::testing::Test
{
protected:
    // Each case's process starts afresh, so no earlier use of the test
    // program has registered the release before the case's own statics.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FontConfigurationExit, AProcessEndingWithAFontOpenKeepsTheConfigurationAndExitsCleanly)
{
    EXPECT_EXIT(
        {
#ifdef QUV_TEST_ASAN
            // What the configuration's parse leaves unreachable stays so here,
            // by design: the case checks only that the exit does not abort.
            __lsan_disable();
#endif
            // Neither the font nor its use ever ends.
            static FontConfigurationUse* const use = new FontConfigurationUse;
            static FcPattern* const open = matchSans();
            (void)use;
            std::exit(open ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FontConfigurationExit, TheLastFontClosedDuringExitGivesTheConfigurationBack)
{
    EXPECT_EXIT(
        {
            static FontClosedLate late; // destroyed after the release below
            late.use.reset(new FontConfigurationUse);
            late.match = matchSans();
            std::exit(late.match ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FontConfigurationExit, ALookupThatHasReturnedHoldsNothingAtExit)
{
    EXPECT_EXIT(
        {
            const std::string file = quv::text::findInstalledFont("DejaVu Sans", false, false);
            std::exit(file.empty() ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The first calls of a process, on two threads at once: a lookup, and a
// match made as Xft's font opening makes one, under a use and a call. Under
// the thread checker a call that fontconfig's set-up on the other thread did
// not happen before is reported, and the report changes the exit code.
TEST_F(FontConfigurationExit, FirstCallsOnTwoThreadsAtOnceAreOrdered)
{
    EXPECT_EXIT(
        {
            std::atomic<bool> go{false};
            std::string file;
            bool matched = false;
            std::thread lookup([&] {
                while (!go)
                    std::this_thread::yield();
                file = quv::text::findInstalledFont("DejaVu Sans", false, false);
            });
            std::thread opening([&] {
                while (!go)
                    std::this_thread::yield();
                const FontConfigurationUse use;
                const FontConfigurationCall call;
                FcPattern* match = matchSans();
                matched = match != nullptr;
                if (match)
                    FcPatternDestroy(match);
            });
            go = true;
            lookup.join();
            opening.join();
            std::exit(!file.empty() && matched ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
