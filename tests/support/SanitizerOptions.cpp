// Default options of the sanitizer runtimes for the test programs, compiled
// into each test program of a sanitizer build. The suppressed reports come
// from third-party code that is not instrumented: Mesa's GLX library leaks a
// little once a display is closed, the scene graph's .ply reader does not
// free the property names it copies, Mesa's software renderer uses threads of
// its own, the scene graph's render-stage cache takes two locks in both
// orders, and so do its plug-in registry and its serializer registry (a read
// loads serializers under the one, closing the libraries takes the other
// first). Nothing of ours is suppressed.

extern "C" {

#if defined(QUV_TEST_ASAN)
#if defined(QUV_TEST_DISPLAY)
// Programs that draw keep the fast unwinder: the slow one calls malloc while
// Mesa's shader compiler and a worker's dlopen hold the unwinder's own lock,
// and the program hangs. Without it the driver's frames show as an unknown
// module that no suppression can match, so these programs check memory errors
// but not leaks; the programs without a display check leaks.
const char* __asan_default_options() { return "fast_unwind_on_malloc=1:detect_leaks=0"; }
#else
// With the fast unwinder the driver's frames show as an unknown module and the
// leak suppression cannot match them.
const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
// Python 3.11 does not free the dictionaries and caches of its built-in types
// when the embedded interpreter is finalised.
const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa.so\nleak:libpython3.11.so\nleak:osgdb_ply.so\n";
}
#endif

#if defined(QUV_TEST_TSAN)
const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "deadlock:osgUtil::RenderStageCache\n"
           "deadlock:osgDB::ObjectWrapperManager::removeWrapper\n";
}
#endif
}
