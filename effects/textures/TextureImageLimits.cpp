#include "effects/textures/TextureImageLimits.h"

#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

// The driver's limit from the options; 0 while unknown.
int driverLimit(const char* name)
{
    const QuvOptions* options = QuvEngineState::get().options.get();
    return options ? options->getInt(name, 0) : 0;
}

bool within(int value, int limit) { return limit <= 0 || value <= limit; }

// The driver does not change within a process: kept once it is known.
std::atomic<int> g_arrayLayerLimit{0};

} // namespace

std::uint64_t imageByteCount(int width, int bytesPerPixel, int height, int depth)
{
    return std::uint64_t(width) * std::uint64_t(bytesPerPixel) * std::uint64_t(height) * std::uint64_t(depth);
}

int textureSideLimit(int kind)
{
    if (kind == 2)
        return driverLimit("gl.max_3d_texture_size");
    if (kind == 3)
        return driverLimit("gl.max_cube_map_texture_size");
    return driverLimit("gl.max_texture_size");
}

void setArrayLayerLimit(int layers) { g_arrayLayerLimit.store(std::max(layers, 0), std::memory_order_relaxed); }

bool imageSizeWithinLimits(int kind, int width, int height, int depth, int bytesPerPixel, int images)
{
    // Step by step with every factor capped: the plain product of five ints can pass 64 bits and wrap.
    constexpr std::uint64_t beyond = std::uint64_t(INT_MAX) + 1;
    std::uint64_t bytes = 1;
    for (int factor : {width, bytesPerPixel, height, depth, images})
        bytes = std::min(bytes * std::min(std::uint64_t(std::uint32_t(factor)), beyond), beyond);
    if (bytes > std::uint64_t(INT_MAX))
        return false;
    const int limit = textureSideLimit(kind);
    if (kind == 6 && !within(images, g_arrayLayerLimit.load(std::memory_order_relaxed)))
        return false;
    return within(width, limit) && within(height, limit) && (kind != 2 || within(depth, limit));
}
