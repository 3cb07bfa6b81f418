#pragma once
// The options that choose where sound goes (ours, beside the engine's own
// audio options): "quv.audio.output" "auto" (default), "alsa", "null" or
// "off" (any other value counts as "auto"); "quv.audio.null_devices", 1 to 8
// (default 1); "quv.audio.null_wav_<k>", the wave file null device k writes.

#include "platform/audio/OutputDevices.h"

// The settings the options give now; the defaults without an option store.
quv::audio::OutputSettings audioOutputSettings();
