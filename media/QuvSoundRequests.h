#pragma once
// The requests the main thread (and the mixing threads, for ended buffers)
// post to the sound thread's window, and the records some of them carry.
// Records are made by the poster and freed by the sound thread unless said
// otherwise; a mixer carried as a plain pointer holds one reference that the
// sound thread drops.

#include "platform/audio/AudioTypes.h"
#include "platform/win/WinMessages.h"

#include <OpenThreads/Block>
#include <osg/ref_ptr>

#include <string>

class QuvSoundMixer;

namespace QuvSoundRequest {

using quv::win::UINT;
using quv::win::WM_USER;

// Play record: a file in a mode, into a mixer (null: the root mixer).
constexpr UINT Play = WM_USER + 1;
// lParam 0: stop every voice of every file; a mixer: stop its voices (wParam
// not 5) or end their loops (wParam 5), its descendants' too.
constexpr UINT Stop = WM_USER + 2;
constexpr UINT ClearCache = WM_USER + 3;
// Drop-file record.
constexpr UINT DropFile = WM_USER + 4;
// Add-mixer record, on the waiting caller's stack.
constexpr UINT AddMixer = WM_USER + 5;
// Mixer; wParam the operation set.
constexpr UINT MixerVolume = WM_USER + 6;
constexpr UINT MixerPitch = WM_USER + 7;
constexpr UINT MixerPause = WM_USER + 8;
// Mixer; the poster waits.
constexpr UINT MixerDetach = WM_USER + 9;
// Barrier record, on the waiting caller's stack.
constexpr UINT Barrier = WM_USER + 10;
// Filter record; wParam the operation set.
constexpr UINT MixerFilter = WM_USER + 11;
constexpr UINT MixerChannelVolumes = WM_USER + 12;
// lParam the serial of the voice instance whose buffer ended.
constexpr UINT VoiceEnded = WM_USER + 13;

// The wParam of Stop that ends loops instead.
constexpr int kEndLoops = 5;

struct PlayRecord
{
    int mode = 0;
    std::string file;
    osg::ref_ptr<QuvSoundMixer> mixer;
};

struct DropFileRecord
{
    std::string file;
};

struct AddMixerRecord
{
    int device = 0;
    osg::ref_ptr<QuvSoundMixer> result;
    osg::ref_ptr<QuvSoundMixer> parent;
};

struct FilterRecord
{
    osg::ref_ptr<QuvSoundMixer> mixer;
    quv::audio::FilterParameters parameters;
};

struct BarrierRecord
{
    OpenThreads::Block reached;
};

} // namespace QuvSoundRequest
