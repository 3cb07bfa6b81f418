#pragma once
// The filter of a submix voice: a two-integrator state-variable filter, one
// state per channel, run on interleaved frames. Per sample:
//     low += F * band;  high = x - low - q * band;  band += F * high;
// and the output is low, band, high or high + low (notch). The neutral
// setting passes the signal through untouched and keeps the state at rest.

#include "platform/audio/AudioTypes.h"

#include <vector>

namespace quv {
namespace audio {

class StateVariableFilter
{
public:
    // Takes new parameters; the state carries over, so a sweep does not click.
    void setParameters(const FilterParameters& parameters) { _parameters = parameters; }
    const FilterParameters& parameters() const { return _parameters; }

    // Filters frames × channels interleaved samples in place.
    void process(float* samples, unsigned frames, unsigned channels)
    {
        if (_parameters.isNeutral())
        {
            _low.assign(_low.size(), 0.0f);
            _band.assign(_band.size(), 0.0f);
            return;
        }
        if (_low.size() != channels)
        {
            _low.assign(channels, 0.0f);
            _band.assign(channels, 0.0f);
        }
        const float f = _parameters.frequency;
        const float q = _parameters.oneOverQ;
        for (unsigned c = 0; c < channels; ++c)
        {
            float low = _low[c];
            float band = _band[c];
            float* sample = samples + c;
            for (unsigned i = 0; i < frames; ++i, sample += channels)
            {
                low += f * band;
                const float high = *sample - low - q * band;
                band += f * high;
                *sample = select(low, band, high);
            }
            _low[c] = flushDenormal(low);
            _band[c] = flushDenormal(band);
        }
    }

private:
    float select(float low, float band, float high) const
    {
        switch (_parameters.type)
        {
        case FilterType::LowPass: return low;
        case FilterType::BandPass: return band;
        case FilterType::HighPass: return high;
        case FilterType::Notch: return high + low;
        }
        return low;
    }
    // A decaying state would otherwise crawl through denormal numbers, which
    // are slow on most processors.
    static float flushDenormal(float value) { return (value > -1e-20f && value < 1e-20f) ? 0.0f : value; }

    FilterParameters _parameters;
    std::vector<float> _low;
    std::vector<float> _band;
};

} // namespace audio
} // namespace quv
