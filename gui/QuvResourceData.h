#pragma once
// The core library's embedded resources, looked up by id and type as a
// Windows module's are: 118 "BITMAP", the splash logo (150 x 175, 24 bits, a
// device-independent bitmap: its 40-byte header, then the rows bottom first,
// blue-green-red, each padded to 4 bytes), and 119 "IMAGE", the sound
// marker (media/SoundMarkerImage.h). The data stays valid while the library
// is loaded.

#include <cstdint>
#include <vector>

constexpr int kSplashLogoResource = 118;
constexpr int kSoundMarkerResource = 119;

// The resource's bytes; null for any other id or type.
const void* loadResourceData(int id, const char16_t* type);

// Rows top first, 3 bytes each (RGB), of a 24-bit uncompressed
// device-independent bitmap; false (outputs untouched) for null or any other format.
bool decodeBitmapResource(const void* data, std::vector<std::uint8_t>& rgb, int& width, int& height);
