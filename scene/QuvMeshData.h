#pragma once
// QuvMeshData: an indexed triangle mesh taken from a node's geometry, handed
// to the physics engine as the "mesh" value of a mesh shape. Vertices are in
// the facade's frame; three indices per triangle.

#include "core/Referenced.h"

#include <cstdint>
#include <vector>

class QuvMeshData : public quv::Referenced
{
public:
    // The index and vertex counts match the arrays.
    QuvMeshData(std::vector<std::int32_t> meshIndices, std::vector<float> meshVertices)
        : indexCount(static_cast<std::uint32_t>(meshIndices.size())),
          vertexCount(static_cast<std::uint32_t>(meshVertices.size() / 3)), indices(std::move(meshIndices)),
          vertices(std::move(meshVertices))
    {
    }

    std::uint32_t indexCount;
    std::uint32_t vertexCount;
    std::vector<std::int32_t> indices;
    // x, y, z of each vertex in turn.
    std::vector<float> vertices;
};
