#pragma once
// QuvNodeStats: the statistics record of a node or a scene, an exported
// parameter type. The caller zeroes it; collections only add to it.

#include <cstdint>

struct QuvNodeStats
{
    std::uint32_t vertices = 0;     // vertex count of every drawable visited
    std::uint32_t primitives = 0;   // primitives of every drawable visited, all modes
    std::uint32_t drawables = 0;    // one per drawable visited
    std::uint32_t transforms = 0;   // one per osg::Transform visited
    std::uint32_t nodes = 0;        // one per node visited (geodes and transforms included)
    std::uint32_t textures = 0;     // one per distinct osg::Texture met in state sets
    std::uint32_t textureBytes = 0; // image sizes with mipmaps of each distinct texture
};
