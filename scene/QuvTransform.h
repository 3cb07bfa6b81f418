#pragma once
// QuvTransform: the scene-graph transform above the content of every scene
// node. It keeps the placement as components (translation, rotation, scale and
// a centre of rotation and scale) and composes the local matrix from them
// lazily: T(-center) * S(scale) * R(rotation) * T(translation + center), so the
// centre stays put under rotation and scale.
//
// Beyond a matrix transform it billboards, scales itself to a constant screen
// size, ties its node to the viewer's eye in the engine's reference modes
// (under ABSOLUTE_RF), can hide its subgraph from culling while keeping it in
// the graph, drives an attached camera's view matrix, and is a layout box whose
// changes it reports to its observers (the nodes that follow the box).
//
// Values are in OpenSceneGraph's frame; nothing here converts to the facade's.
// Mode values of the component operations: 0 parent frame, set; 1 parent
// frame, relative; 2 and 3 local frame, relative; 4 world frame, set; 5 world
// frame, relative. World means up to the first scene root, camera or absolute
// transform above.
//
// Files: .osgt and .osgb through the serializer "quv::QuvTransform", .osg
// through the dot-osg wrapper "QuvTransform", both registered when the library
// loads. Main thread only.

#include "scene/QuvBoxTransform.h"
#include "scene/QuvMatrixTransform.h"

#include <osg/Camera>
#include <osg/Quat>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <set>

class QuvTransform : public QuvMatrixTransform, public QuvBoxTransform
{
public:
    // Billboard modes; 4 turns the node's +z towards the eye (look-at) and has
    // no name.
    enum BillboardMode
    {
        NO_BILLBOARD = 0,
        VIEW_BILLBOARD = 1,
        YAXIS_BILLBOARD = 2,
        VIEW_POS_BILLBOARD = 3
    };

    // Follows the layout box of a transform. Every operation is empty here.
    class Observer
    {
    public:
        // The box was enabled or disabled.
        virtual void boxDirty(QuvTransform* /*transform*/) {}
        // The box's laid-out state changed.
        virtual void boxRectChanged(QuvTransform* /*transform*/, const BoxState& /*state*/) {}
        // Scale or snap changed on a disabled box that follows the resolution.
        virtual void boxResolutionChanged(QuvTransform* /*transform*/, const BoxState& /*state*/) {}

    protected:
        ~Observer() = default;
    };

    // Default placement (scale 1), traverse children on, no camera, no observer.
    QuvTransform();
    // Copies children and reference frame as the CopyOp says, the box, the
    // components and the switches; no camera, no observers, matrix pending.
    QuvTransform(const QuvTransform& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override;
    osg::Object* clone(const osg::CopyOp& copyop) const override;
    bool isSameKindAs(const osg::Object* object) const override;
    const char* libraryName() const override { return "quv"; }
    const char* className() const override { return "QuvTransform"; }
    // Nothing for an active-children visitor while traverse children is off;
    // an identity transform is culled as a plain group (no matrix pushed).
    void accept(osg::NodeVisitor& nv) override;
    // No children for an active-children visitor while traverse children is off.
    void traverse(osg::NodeVisitor& nv) override;
    // Invalid while traverse children is off; centred on the translation for a
    // billboard.
    osg::BoundingSphere computeBound() const override;
    // Applies the local matrix (with auto scale, billboard and, under
    // ABSOLUTE_RF, the reference mode in the cull traversal); always true.
    bool computeLocalToWorldMatrix(osg::Matrixd& matrix, osg::NodeVisitor* nv) const override;
    // The inverse of the local part; reference modes are not applied. True.
    bool computeWorldToLocalMatrix(osg::Matrixd& matrix, osg::NodeVisitor* nv) const override;

    // setMatrix(m, 0).
    void setMatrix(const osg::Matrixd& m) override;
    // getMatrix(0).
    osg::Matrixd getMatrix() const override;

    // Translation by mode: 0-1 local, 4-5 world; (0, 0, 0) in any other mode.
    osg::Vec3f getPosition(int mode) const;
    // Rotation by mode: 0-1 local, 4-5 world; identity in any other mode.
    osg::Quat getRotation(int mode) const;
    // Scale by mode: 0-1 local, 4-5 world; (1, 1, 1) in any other mode.
    osg::Vec3f getScale(int mode) const;
    // Matrix by mode: 0-1 local, 4-5 world; identity in any other mode.
    osg::Matrixd getMatrix(int mode) const;

    // Moves the node in the mode's frame; any other mode changes nothing.
    void setPosition(float x, float y, float z, int mode);
    // Turns the node to the normalised quaternion in the mode's frame; any
    // other mode changes nothing.
    void setRotation(double x, double y, double z, double w, int mode);
    void setRotation(const osg::Quat& q, int mode);
    // Scales in modes 0-3; modes 4, 5 and others change nothing but still
    // mark the matrix pending.
    void setScale(float x, float y, float z, int mode);
    // The centre of rotation and scale, in local coordinates.
    void setCenter(float x, float y, float z);
    // Sets the matrix in the mode's frame (any other mode keeps the stored
    // matrix), then re-derives translation, rotation and scale from it (shear
    // and scale orientation are dropped), zeroes the centre and updates an
    // attached camera.
    void setMatrix(const osg::Matrixd& m, int mode);

    // Makes room for this many children without moving the child list later.
    void reserveChildren(unsigned count) { _children.reserve(count); }

    // Hides (false) or shows the subgraph to active-children traversals.
    void setTraverseChildren(bool traverse);
    bool getTraverseChildren() const { return _traverseChildren; }
    // Stores the billboard mode (no range check).
    void setBillboardMode(int mode);
    int getBillboardMode() const { return _billboardMode; }
    void setAutoScale(bool autoScale);
    bool getAutoScale() const { return _autoScale; }
    // Stores the reference mode (0-4), which refines ABSOLUTE_RF: 1 fixed to
    // the mono eye, 2 fixed to each eye, 3 follows the eye position in world
    // orientation, 4 as 3 with the stereo offset. The scene-graph reference
    // frame is set separately through osg::Transform::setReferenceFrame.
    void setReferenceFrame(int mode);
    using osg::Transform::setReferenceFrame;
    int getReferenceMode() const { return _referenceMode; }
    // Back to the default placement and switches; the scene-graph reference
    // frame is kept.
    void reset();
    // Marks the matrix pending and updates an attached camera.
    void matrixChanged();
    // Recomposes the matrix from the components when pending.
    void composeMatrix() const;

    // The camera whose view matrix follows this transform (taking a
    // reference); callers run matrixChanged afterwards. Null detaches.
    void setCamera(osg::Camera* camera) { _camera = camera; }
    osg::Camera* getCamera() const { return _camera.get(); }

    // The stored components, for files and node members.
    const osg::Vec3f& getTranslationValue() const { return _translation; }
    void setTranslationValue(const osg::Vec3f& translation);
    const osg::Quat& getRotationValue() const { return _rotation; }
    void setRotationValue(const osg::Quat& rotation);
    const osg::Vec3f& getScaleValue() const { return _scale; }
    void setScaleValue(const osg::Vec3f& scale);
    const osg::Vec3f& getCenterValue() const { return _center; }
    void setCenterValue(const osg::Vec3f& center);

    // Box observers (not owned); each is told once per change, in pointer order.
    void addObserver(Observer* observer) { _observers.insert(observer); }
    void removeObserver(Observer* observer) { _observers.erase(observer); }
    const std::set<Observer*>& getObservers() const { return _observers; }

    // Box overrides: tell the observers, push the state to the boxes below,
    // move to the box position (not while a camera is attached).
    void dirtyBox() override;
    void setBoxRect(const BoxState& state) override;
    void setBoxPosition(const float xy[2]) override;
    void propagateResolution(const BoxState& state) override;

protected:
    ~QuvTransform() override;

private:
    // local = the local matrix with auto scale and billboard applied for the
    // visitor; identity while a camera is attached.
    void computeLocalMatrix(osg::Matrixd& local, const osg::Matrixd& current, osg::NodeVisitor* nv) const;
    // Applies the reference mode of an absolute transform for a cull visitor.
    void applyReferenceMode(osg::Matrixd& matrix, const osg::Matrixd& local, osg::NodeVisitor* nv) const;
    bool isRelative() const { return getReferenceFrame() == RELATIVE_RF; }
    // The cached flags hold only under RELATIVE_RF: the scene-graph frame can
    // change behind this class's back (it is osg::Transform's own).
    bool isIdentity() const { return _identity && isRelative(); }
    bool isSimple() const { return _simple && isRelative(); }
    void updateIdentityFlag() const;
    void updateSimpleFlag();
    void updateCamera() const;
    // Copy of the observer set, so that an observer may leave while told.
    std::set<Observer*> observersSnapshot() const { return _observers; }

    // What a cull reads of each transform comes first, next to the
    // scene-graph transform's members: the switches, then the matrix.
    int _billboardMode = NO_BILLBOARD;
    int _referenceMode = 0;
    mutable bool _pending = false;
    mutable bool _identity = true;
    bool _simple = true;
    bool _traverseChildren = true;
    bool _autoScale = false;
    mutable osg::Matrixd _matrix;
    osg::Vec3f _translation;
    osg::Vec3f _scale;
    osg::Vec3f _center;
    osg::Quat _rotation;
    osg::ref_ptr<osg::Camera> _camera;
    std::set<Observer*> _observers;
};
