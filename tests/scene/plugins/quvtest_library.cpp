// A plain plug-in library for the loader tests: it only answers.

extern "C" int quvtest_library_answer()
{
    return 42;
}
