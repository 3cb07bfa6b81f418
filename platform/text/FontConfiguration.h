#pragma once
// fontconfig's configuration, shared by every user of the process (the font
// lookup and Xft's fonts on any X connection), is loaded on first use and
// given back at exit (FcFini): without that the library leaves part of what
// its first parse allocated unreachable.
//
// Giving it back while fontconfig objects are alive would free the caches
// under them (fontconfig aborts when it finds them still referenced), so
// every user holds a FontConfigurationUse while it keeps fontconfig objects:
// an Xft font for as long as it is open, a lookup for the length of the call.
// At exit the configuration is given back at once when no use is held, else
// when the last one ends (a window thread may close its font after the
// statics of the main thread have gone). Uses may be held on any thread.
//
// Calls into fontconfig, directly or through Xft's font functions, are made
// one at a time under a FontConfigurationCall: fontconfig sets up its own
// locks and configuration on whichever thread calls it first, with atomic
// operations of its own, and the call lock orders that set-up before every
// other thread's first call. A use is taken before a call, never inside one.

namespace quv {
namespace text {

class FontConfigurationUse
{
public:
    FontConfigurationUse();
    ~FontConfigurationUse();
    FontConfigurationUse(const FontConfigurationUse&) = delete;
    FontConfigurationUse& operator=(const FontConfigurationUse&) = delete;
};

class FontConfigurationCall
{
public:
    FontConfigurationCall();
    ~FontConfigurationCall();
    FontConfigurationCall(const FontConfigurationCall&) = delete;
    FontConfigurationCall& operator=(const FontConfigurationCall&) = delete;
};

} // namespace text
} // namespace quv
