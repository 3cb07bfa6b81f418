#pragma once
// QuvTransformNodeLinkable: a linkable over one named transform inside a
// node's model (a joint, a door, a wheel), made by
// Quv::Node_GetTransformLinkable at most once per node and name and kept in
// the context's linkable table (object type 18, linkable type 7; position,
// orientation and scale both ways, and the whole matrix).
//
// Modes: 0 to 3 the sub-transform's local frame, 4 and 5 the world; 0 and 4
// set, 1 and 5 apply after the current value (in the parent frame), 2 and 3
// before it (in the local frame). Setters ignore modes above 5. Values cross
// in the facade's frame: positions as (x, y, -z), quaternions as
// (-x, -y, z, w), matrices through MatrixUtils::flipHandedness; scale is not
// converted. With a cluster handler installed every set is forwarded to it
// first and applied here only while the engine applies changes locally.
//
// Getters run this linkable's own read notification first, so links driving
// it run before it is read. A name that matches no transform reads as the
// identity (with the warning of MatrixUtils::getChildMatrix) and sets
// nothing (with the warning of MatrixUtils::setChildMatrix).

#include "core/Linkable.h"
#include "events/links/QuvLinkableCallbackSource.h"
#include "events/links/QuvMatrixLinkable.h"
#include "events/links/QuvProxyLinkable.h"

#include <osg/Matrixd>
#include <osg/ref_ptr>

#include <string>

class QuvNode;

class QuvTransformNodeLinkable : public quv::Linkable,
                                 public QuvMatrixLinkable,
                                 public QuvProxyLinkable,
                                 public QuvLinkableCallbackSource
{
public:
    // Over the node (held by a counted reference) and the transform's name.
    QuvTransformNodeLinkable(QuvNode* node, const std::string& name);

    // The node whose model holds the transform.
    QuvNode* getNode() const { return _node.get(); }
    // The transform's name.
    const std::string& getName() const { return _name; }

    // --- quv::Linkable ---

    // 7.
    int getLinkableType() const override { return 7; }
    // 7: position, orientation and scale.
    int getSourceType() const override { return 7; }
    int getDestType() const override { return 7; }
    // The translation of the matrix for the mode; true.
    bool getPosition(float* out, int mode) override;
    void setPosition(float x, float y, float z, int mode) override;
    // The normalised rotation of the matrix for the mode; true.
    bool getOrientation(float* out, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;
    // The scale of the matrix for the mode; true.
    bool getScale(float* out, int mode) override;
    void setScale(float x, float y, float z, int mode) override;

    // --- QuvMatrixLinkable ---

    // The matrix for the mode in single precision; true.
    bool getMatrix(float* out16, int mode) override;
    // Sets (0, 4), applies after (1, 5) or before (2, 3) the current matrix;
    // false, and nothing set, for modes above 5.
    bool setMatrix(const float* m16, int mode) override;

    // --- QuvProxyLinkable ---

    // 1.
    int getProxyCount() const override { return 1; }
    // The node for every index.
    quv::Linkable* getProxy(int index) const override;
    // Does nothing: the handle always stands for its node.
    void setProxy(int index, quv::Linkable* linkable) override;
    // Whether the linkable is the node.
    bool isProxyFor(const quv::Linkable* linkable) const override;

protected:
    ~QuvTransformNodeLinkable() override;

private:
    // The sub-transform's matrix in the stored frame: local for modes 0 to
    // 3 (and above 5), world for 4 and 5.
    osg::Matrixd matrixFor(int mode);
    // Writes the matrix (stored frame) in the local (2) or world (4) frame
    // code of the mode, telling the cluster first.
    void setMatrixFor(const osg::Matrixd& m, int mode);
    // The world matrix above the model: the node transform's own when the
    // model hangs below it, else that of the transform's parents.
    osg::Matrixd nodeWorldMatrix();
    bool modelIsTransform() const;

    std::string _name;
    osg::ref_ptr<QuvNode> _node;
};
