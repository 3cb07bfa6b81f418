// Default options of the sanitizer runtimes for the test programs, compiled
// into each test program of a sanitizer build. The suppressions are read from
// tests/lsan.supp and tests/tsan.supp, the files that the programs the tests
// run are given too; each entry there says why the fault is not ours.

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
const char* __lsan_default_options() { return "suppressions=" QUV_LSAN_SUPPRESSIONS; }
#endif

#if defined(QUV_TEST_TSAN)
const char* __tsan_default_options() { return "suppressions=" QUV_TSAN_SUPPRESSIONS; }
#endif
}
