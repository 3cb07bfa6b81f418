#pragma once
// A cluster handler that records what the engine reports to it.

#include "events/QuvClusterHandler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quvtest {

class RecordingClusterHandler : public QuvClusterHandler
{
public:
    struct ObjectReport
    {
        unsigned id;
        unsigned type;
        std::uint64_t mask;
        bool operator==(const ObjectReport& o) const { return id == o.id && type == o.type && mask == o.mask; }
    };

    void handleInput(const QuvClusterTransformRecord* record) override { inputs.push_back(*record); }
    void setNodeMatrix(int, std::string&, const osg::Matrixf*, int) override {}
    void setMask(int, std::uint64_t) override {}
    void beginFrame(const double*) override { ++frames; }
    void sendUserState(unsigned, const char*, unsigned) override {}
    void update(const quv::Event&) override { ++updates; }
    void setDrawMode(int mode) override { drawModes.push_back(mode); }
    void setFramerate(int value) override { framerates.push_back(value); }
    void objectAdded(unsigned id, unsigned type, std::uint64_t mask) override { added.push_back({id, type, mask}); }
    void objectRemoved(unsigned id, unsigned type, std::uint64_t mask) override
    {
        removed.push_back({id, type, mask});
    }

    std::vector<QuvClusterTransformRecord> inputs;
    std::vector<ObjectReport> added;
    std::vector<ObjectReport> removed;
    std::vector<int> drawModes;
    std::vector<int> framerates;
    int frames = 0;
    int updates = 0;
};

} // namespace quvtest
