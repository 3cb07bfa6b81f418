#pragma once
// Shared set-up of the scene facade tests that build the process-wide engine.
// Under CTest each test runs in a process of its own, so every test calls
// engine() itself; run as one program the tests share one engine and must
// not depend on ids left free by earlier tests (drainFreeNodeIds).

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvClusterHandler.h"
#include "scene/QuvChild.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include <string>
#include <utility>
#include <vector>

namespace quvtest {

inline Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}

inline QuvContext& context()
{
    engine();
    return QuvEngineState::get().context();
}

// Records what the core tells the cluster.
class RecordingCluster : public QuvClusterHandler
{
public:
    void handleInput(const QuvClusterTransformRecord* record) override { records.push_back(*record); }
    void setNodeMatrix(int, std::string&, const osg::Matrixf*, int) override {}
    void setMask(int, std::uint64_t) override {}
    void beginFrame(const double*) override {}
    void sendUserState(unsigned, const char*, unsigned) override {}
    void update(const quv::Event&) override {}
    void setDrawMode(int) override {}
    void setFramerate(int) override {}
    void objectAdded(unsigned id, unsigned type, std::uint64_t) override { added.emplace_back(id, type); }
    void objectRemoved(unsigned id, unsigned type, std::uint64_t) override { removed.emplace_back(id, type); }

    std::vector<QuvClusterTransformRecord> records;
    std::vector<std::pair<unsigned, unsigned>> added;
    std::vector<std::pair<unsigned, unsigned>> removed;
};

// Installs a recording cluster handler for its lifetime.
class ClusterScope
{
public:
    ClusterScope() : cluster(new RecordingCluster) { engine().Cluster_SetHandler(cluster.get()); }
    ~ClusterScope() { engine().Cluster_SetHandler(nullptr); }
    ClusterScope(const ClusterScope&) = delete;
    ClusterScope& operator=(const ClusterScope&) = delete;

    osg::ref_ptr<RecordingCluster> cluster;
};

// Takes every freed node id back into use, so that the next ids handed out
// are the ones the test frees itself.
inline void drainFreeNodeIds()
{
    while (!context().nodes.freeIDs().empty())
        engine().AddGroup(0, -1);
}

// A geometry of the eight corners of the axis-aligned box from lo to hi,
// drawn as points.
inline osg::Geometry* boxGeometry(const osg::Vec3& lo, const osg::Vec3& hi)
{
    auto* vertices = new osg::Vec3Array;
    for (int corner = 0; corner < 8; ++corner)
        vertices->push_back(osg::Vec3((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                                      (corner & 4) ? hi.z() : lo.z()));
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, 8));
    return geometry;
}

// A geode named so holding a unit cube centred on the origin.
inline osg::Geode* unitCube(const std::string& name)
{
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(boxGeometry(osg::Vec3(-0.5f, -0.5f, -0.5f), osg::Vec3(0.5f, 0.5f, 0.5f)));
    return geode;
}

// Wraps the model in a model node and places it; returns the id.
inline int addModel(osg::Node* model, int index = 0, int parent = -1)
{
    osg::ref_ptr<QuvChild> child = new QuvChild;
    child->setModel(model);
    return engine().AddNode(child.get(), index, parent);
}

} // namespace quvtest
