// Default options of the sanitizer runtimes for the test programs, compiled
// into each test program of a sanitizer build. The suppressed reports come
// from third-party code that is not instrumented: Mesa's GLX library leaks a
// little once a display is closed, Mesa's software renderer uses threads of
// its own, and the scene graph's render-stage cache takes two locks in both
// orders. Nothing of ours is suppressed.

extern "C" {

#if defined(QUV_TEST_ASAN)
// With the fast unwinder the driver's frames show as an unknown module and the
// leak suppression cannot match them.
const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
const char* __lsan_default_suppressions() { return "leak:libGLX_mesa.so\n"; }
#endif

#if defined(QUV_TEST_TSAN)
const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "deadlock:osgUtil::RenderStageCache\n";
}
#endif
}
