#pragma once
// Reading back the AVI files the recorder writes, and running ffprobe and
// ffmpeg over them.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace quvtest {

// The little-endian number at the offset of the bytes (0 past their end).
inline std::uint32_t le32(const std::string& bytes, std::size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

inline std::string fourcc(const std::string& bytes, std::size_t offset)
{
    return offset + 4 <= bytes.size() ? bytes.substr(offset, 4) : std::string();
}

// "key=value" lines of ffprobe about the first video stream, frames counted.
inline std::map<std::string, std::string> probeVideo(const std::string& file, const std::string& outputFolder)
{
    ChildProcess probe("/usr/bin/ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                            "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames",
                                            "-of", "default=noprint_wrappers=1", file});
    const ChildResult result = ChildProcess::run(probe, outputFolder, 60.0);
    std::map<std::string, std::string> entries;
    std::size_t start = 0;
    while (start < result.out.size())
    {
        std::size_t end = result.out.find('\n', start);
        if (end == std::string::npos)
            end = result.out.size();
        const std::string line = result.out.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            entries[line.substr(0, equals)] = line.substr(equals + 1);
        start = end + 1;
    }
    return entries;
}

// The frames ffmpeg decodes from the file as BGR rows, top row first; empty on failure.
inline std::string decodeBGR(const std::string& file, const std::string& outputFolder)
{
    const std::string raw = outputFolder + "/decoded.bgr";
    ChildProcess decode("/usr/bin/ffmpeg",
                        {"-v", "error", "-y", "-i", file, "-f", "rawvideo", "-pix_fmt", "bgr24", raw});
    const ChildResult result = ChildProcess::run(decode, outputFolder, 60.0);
    return result.exitCode == 0 ? readFile(raw) : std::string();
}

} // namespace quvtest
