#pragma once
// User-data records that map scene-graph objects back to engine handles.
//
// QuvObjectData is the common base, recognised by run-time type; the kinds
// carry the handle. QuvNodeData sits on the transform of every registered node:
// visitors that meet a transform find the node id there.

#include <osg/Referenced>

class QuvObjectData : public osg::Referenced
{
protected:
    ~QuvObjectData() override = default;
};

class QuvNodeData : public QuvObjectData
{
public:
    // Bit of flags: the node answers for hits below it (picks, intersections,
    // collisions); with the bit clear its hits go to the engine node above it.
    static constexpr int TARGET = 1;

    QuvNodeData(int nodeId, int nodeFlags) : id(nodeId), flags(nodeFlags) {}

    int id;
    int flags;

protected:
    ~QuvNodeData() override = default;
};

// The mark on each layer geometry of on-the-fly geometry (its user data):
// colour and alpha operations write such a layer's vertex colours, and
// clearing vertex colours or normals leaves its arrays alone.
class QuvPrimitiveData : public QuvObjectData
{
protected:
    ~QuvPrimitiveData() override = default;
};
