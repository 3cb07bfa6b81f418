#pragma once
// The marker the 3D sound overlay draws at each sound (the core library's
// image 119): 32 × 32 pixels, RGB, rows bottom first.

constexpr int kSoundMarkerImageSize = 32;
extern const unsigned char kSoundMarkerImage[kSoundMarkerImageSize * kSoundMarkerImageSize * 3];
