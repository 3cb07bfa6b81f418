#pragma once
// QuvVertex: the linkable handle of one vertex of on-the-fly geometry
// (linkable type 7, position only). It keeps its primitive alive; the
// primitive renumbers it when vertices before it are removed.

#include "core/Linkable.h"

#include <osg/ref_ptr>

class QuvPrimitive;

class QuvVertex : public quv::Linkable
{
public:
    QuvVertex(int index, QuvPrimitive* primitive);

    // 7.
    int getLinkableType() const override { return 7; }
    // 1: position.
    int getSourceType() const override { return 1; }
    // 1: position.
    int getDestType() const override { return 1; }
    // The vertex position in the mode; true, or false once the vertex was removed.
    bool getPosition(float* out, int mode) override;
    // Tells the cluster (record kind 2), then moves the vertex unless only
    // the cluster applies it; nothing once the vertex was removed.
    void setPosition(float x, float y, float z, int mode) override;

    // The vertex index; -1 once the vertex was removed.
    int getIndex() const { return _index; }
    // Renumbers the handle (the primitive does, as vertices before it go).
    void setIndex(int index) { _index = index; }
    QuvPrimitive* getPrimitive() const { return _primitive.get(); }

protected:
    // Leaves the primitive's handle map, then lets go of the primitive.
    ~QuvVertex() override;

private:
    int _index;
    osg::ref_ptr<QuvPrimitive> _primitive;
};
