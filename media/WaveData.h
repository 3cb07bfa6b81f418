#pragma once
// quv::WaveData: a RIFF/WAVE file read into memory, as the sound engine plays
// it: the format block exactly as stored (handed to the voice graph, which
// decides whether it can play it) and the sample bytes.
//
// The reader walks the chunks with 64-bit offsets and never reads or sizes
// beyond the file: the walk stops at a chunk whose step would leave the file,
// an incomplete "fmt " chunk is refused, and a "data" chunk longer than the
// bytes present is cut to them with "** WARNING: Sound file is truncated: "
// and the path. Chunks are only looked for below the RIFF size value.

#include "core/Referenced.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace quv {

class WaveData : public Referenced
{
public:
    // The "fmt " chunk's bytes, at least 18 (the missing ones 0).
    std::vector<std::uint8_t> format;
    // The "data" chunk's bytes.
    std::vector<std::uint8_t> samples;
};

// The file's wave data; null when it cannot be opened or is not a usable
// WAV: not "RIFF", a RIFF size of 16 or less, not "WAVE", no complete "fmt "
// chunk or no "data" chunk.
osg::ref_ptr<WaveData> readWaveFile(const std::string& path);
// The same from a stream of size bytes; the path only names it in the warning.
osg::ref_ptr<WaveData> readWaveStream(std::istream& in, std::uint64_t size, const std::string& path);

} // namespace quv
