// The wave reader on arbitrary bytes: it must never read or size past the
// bytes it was given, nor walk the chunks without end.

#include "media/WaveData.h"

#include <osg/Notify>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

// The truncation warning would be printed for most inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    osg::setNotifyLevel(osg::FATAL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    osg::ref_ptr<quv::WaveData> wave = quv::readWaveStream(in, size, "fuzz.wav");
    if (wave && (wave->format.size() < 18 || wave->samples.size() > size))
        std::abort();
    return 0;
}
