#pragma once
// QuvaneClipPlaneCallback: clips a node in its own local frame. At each cull
// of the node it pushes a state set whose clip plane carries that cull's
// model-view matrix, so the plane moves with the node in every window, eye
// and render pass, also when the node has several parents. Each cull within
// one frame has a state set of its own; they are made on the first frame that
// needs them and reused by the culls of later frames in the same order.
// Culls run on the main thread only.

#include <osg/NodeCallback>
#include <osg/StateSet>
#include <osg/Vec4d>
#include <osg/ref_ptr>

#include <vector>

class QuvaneClipPlaneCallback : public osg::NodeCallback
{
public:
    // Plane 0, zero coefficients, value ON.
    QuvaneClipPlaneCallback();
    // The plane a·x + b·y + c·z + d = 0 (plane = (a, b, c, d)) of that number
    // in node-local coordinates, set with the attribute value.
    QuvaneClipPlaneCallback(int planeNumber, const osg::Vec4d& plane, int value);
    // Copies plane, number and value; the copy starts without state sets.
    QuvaneClipPlaneCallback(const QuvaneClipPlaneCallback& other, const osg::CopyOp& copyop);

    META_Object(quv, QuvaneClipPlaneCallback)

    // Cull traversals: pushes this cull's state set around the traversal of
    // the node. Other traversals only go on.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    // The plane number.
    int getPlaneNumber() const { return _planeNumber; }
    // The plane coefficients (a, b, c, d).
    const osg::Vec4d& getPlane() const { return _plane; }
    // The state sets made so far, one per cull within a frame.
    const std::vector<osg::ref_ptr<osg::StateSet>>& getStateSets() const { return _stateSets; }

protected:
    ~QuvaneClipPlaneCallback() override = default;

private:
    // The next state set of this frame, made when the list is shorter.
    osg::StateSet* nextStateSet(unsigned frameNumber);

    osg::Vec4d _plane;
    int _planeNumber = 0;
    int _lastFrame = -1;
    std::vector<osg::ref_ptr<osg::StateSet>> _stateSets;
    unsigned _next = 0;
    int _value;
};
