/* Preloaded into script runs of the AddressSanitizer build that ask for it
 * (ScriptRun::keepLibrariesForLeakReports): closing a shared library keeps it
 * mapped, so a leak report made at exit still names the frames of plug-ins
 * that the program closed, and the suppression of a third-party plug-in can
 * match them. */

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
