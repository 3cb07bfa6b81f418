#pragma once
// A recording cluster handler that also keeps the link masks, node matrices
// and user-state records the engine hands it.

#include "tests/support/RecordingClusterHandler.h"

#include <osg/Matrixf>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace linktest {

class LinkCluster : public quvtest::RecordingClusterHandler
{
public:
    struct NodeMatrix
    {
        int node;
        std::string name;
        osg::Matrixf matrix;
        int mode;
    };

    void setMask(int linkId, std::uint64_t mask) override { masks.emplace_back(linkId, mask); }
    void setNodeMatrix(int node, std::string& name, const osg::Matrixf* matrix, int mode) override
    {
        matrices.push_back(NodeMatrix{node, name, *matrix, mode});
    }
    void sendUserState(unsigned user, const char* data, unsigned size) override
    {
        states.emplace_back(user, std::vector<unsigned char>(data, data + size));
    }

    std::vector<std::pair<int, std::uint64_t>> masks;
    std::vector<NodeMatrix> matrices;
    std::vector<std::pair<unsigned, std::vector<unsigned char>>> states;
};

} // namespace linktest
