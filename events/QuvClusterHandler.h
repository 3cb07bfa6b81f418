#pragma once
// QuvClusterHandler: what the core reports to the cluster master's transport.
//
// The engine holds two references to the installed handler (the facade's and
// the global state's); every caller first checks that one is installed. The
// slot order is binding: the script bridge implements this interface.

#include "core/Event.h"
#include "core/Referenced.h"

#include <osg/Matrixf>

#include <cstdint>
#include <string>

// A linkable value set on the master, as forwarded to the clients.
struct QuvClusterTransformRecord
{
    int kind;       // 0 node, 1 view, 2 vertex, 3 uniform, 4 bone
    int id;         // the object, as the kind defines it
    int component;  // 0 position, 1 orientation, 2 scale
    int mode;       // the reference-frame mode of the set, passed through
    float values[4];
};

class QuvClusterHandler : public quv::Referenced
{
public:
    // A linkable value was set on the master.
    virtual void handleInput(const QuvClusterTransformRecord* record) = 0;
    // A node's transform-node linkable set a matrix (facade handedness).
    virtual void setNodeMatrix(int nodeId, std::string& subNodeName, const osg::Matrixf* matrix, int mode) = 0;
    // Around a link's write: (link id, link mask) before, (-1, 0) after.
    virtual void setMask(int linkId, std::uint64_t mask) = 0;
    // End of every BeginFrame: time stamp and elapsed time.
    virtual void beginFrame(const double* timeAndElapsed) = 0;
    // A user's non-empty state record after its trackers updated.
    virtual void sendUserState(unsigned userId, const char* data, unsigned size) = 0;
    // Start of the scene-graph step of every frame.
    virtual void update(const quv::Event& event) = 0;
    // The default key handler changed the draw mode.
    virtual void setDrawMode(int mode) = 0;
    // The default key handler changed the frame-rate display.
    virtual void setFramerate(int value) = 0;
    // An object was entered in an id table.
    virtual void objectAdded(unsigned id, unsigned objectType, std::uint64_t mask) = 0;
    // An object left an id table.
    virtual void objectRemoved(unsigned id, unsigned objectType, std::uint64_t mask) = 0;
};
