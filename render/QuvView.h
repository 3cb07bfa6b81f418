#pragma once
// QuvView: a viewpoint (object type 2): where the user stands and where he
// looks. It holds an eye position, a body orientation with a head orientation
// on top of it, an eye height, a velocity with the collision and gravity
// parameters, the scene of each eye and a head light.
//
// Frames: the view stores everything in the scene graph's frame (y up, z
// toward the viewer); its public members speak the engine's frame (z away from
// the viewer): points and vectors (x, y, z) <-> (x, y, -z), quaternions
// (x, y, z, w) <-> (-x, -y, z, w), matrices through MatrixUtils::flipHandedness.
// Matrices are row-vector: A * B applies A first.
//
// Mode bits of the orientation members: 2 the whole view (head * body),
// 4 the position (Reset only), 8 the head, 16 the body. Types: 0 and 4 set,
// 1 and 5 apply after the current value, 2 and 3 apply before it.
//
// As a linkable (type 1) it offers position and orientation. Main thread only.

#include "core/Linkable.h"
#include "events/links/QuvLinkableCallbackSource.h"

#include <osg/Matrixd>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <set>

class QuvLight;
class QuvScene;

class QuvView : public quv::Linkable, public QuvLinkableCallbackSource
{
public:
    // Told when the view's scenes change (windows implement it).
    class NotifyHandler
    {
    public:
        virtual ~NotifyHandler() = default;
        virtual void sceneChanged(QuvView* view) = 0;
    };

    // Id -1, active, no scenes, no head light; then ResetCamera.
    QuvView();

    // --- quv::Object and quv::Linkable ---

    // 2.
    int GetObjectType() const override { return 2; }
    // 1.
    int getLinkableType() const override { return 1; }
    // Position and orientation (3).
    int getSourceType() const override { return 3; }
    // Position and orientation (3).
    int getDestType() const override { return 3; }
    // GetTranslation whatever the mode; true.
    bool getPosition(float* out, int mode) override;
    // Moves the view (set, whole view); with a cluster handler also reports
    // the moved position and keeps it only while changes apply locally.
    void setPosition(float x, float y, float z, int mode) override;
    // GetRotationQuat with the mode as mode bits; true.
    bool getOrientation(float* out, int mode) override;
    // Reports to a cluster handler first (and stops there while changes do
    // not apply locally); then SetRotationQuat with the mode as bits, type 0.
    void setOrientation(float x, float y, float z, float w, int mode) override;

    // --- Reset ---

    // Eye height 1.82, collision off, gravity 9.8, no fall speed or velocity,
    // step 0.33, buffer 0.15, relative mode 2, not airborne; then Reset(28).
    void ResetCamera();
    // Bit 4: position (0, eye height, 0); bit 8: head identity; bit 16: body identity.
    void Reset(unsigned bits);

    // --- Position ---

    // The eye position.
    void GetTranslation(float* out);
    // Types 0/4 set (y plus the eye height when asked), 1/5 add, 2/3 Move;
    // with collision on, setting and adding walk there through one collision
    // step. Other types do nothing.
    void SetTranslation(float x, float y, float z, unsigned mode, int type, bool addEyeHeight);
    // Sets the eye height; with alsoPosition the eye's y becomes h.
    void SetEyeheight(float h, bool alsoPosition);
    // The eye height.
    float GetEyeheight() const { return _eyeHeight; }

    // --- Orientation ---

    // Sets or combines the rotation of the quaternion (normalised) by bits and type.
    void SetRotationQuat(float x, float y, float z, float w, unsigned bits, int type);
    // SetRotationQuat of the yaw, pitch, roll rotation (degrees).
    void SetRotationEuler(float yaw, float pitch, float roll, unsigned bits, int type);
    // SetRotationQuat of the axis-angle rotation (degrees).
    void SetRotationAxisAngle(float x, float y, float z, float angle, unsigned bits, int type);
    // Sets or combines a matrix (translation goes to the position); without
    // bit 2, 8 or 16 the orientation stays.
    void SetMatrix(const float* m, unsigned bits, int type);
    // Turns the head (bit 8) or body (bit 16) to look at the point, rolled
    // about the view axis; a target at the eye looks along +z; neither bit
    // changes nothing.
    void SetLookAt(float x, float y, float z, float roll, unsigned bits);
    // The rotation of the matrix the bits choose (2 composite, 8 head, 16
    // body, none composite) as a quaternion.
    void GetRotationQuat(float* out, unsigned bits);
    // The same rotation as axis and angle (degrees).
    void GetRotationAxisAngle(float* out, unsigned bits);
    // Yaw, pitch, roll (degrees) of the chosen matrix.
    void GetRotationEuler(float* out, unsigned bits);
    // Look direction then up direction of the chosen matrix (6 floats).
    void GetLookVector(float* out, unsigned bits);
    // The chosen matrix (16 floats); the composite carries the position.
    void GetMatrix(float* out, unsigned bits);
    // The composite head * body with the position as translation (stored
    // frame); points the head light along the view's backward axis.
    osg::Matrixd getMatrix();

    // --- Velocity and movement ---

    // Types 1, 3, 5 set the velocity relative to the relative-mode frame;
    // other types set an absolute velocity. Both clear the fall speed.
    void SetVelocity(float x, float y, float z, int type);
    // Relative (1, 3, 5) or absolute velocity, the fall speed included.
    void GetVelocity(float* out, int type);
    // The frame of the velocity: 2 the whole view, 16 the body, else the head.
    void MoveRelative(int mode) { _moveRelativeMode = static_cast<unsigned>(mode); }
    void SetGravity(float g) { _gravity = g; }
    void SetStepSize(float s) { _stepSize = s; }
    void SetCollisionBuffer(float b) { _collisionBuffer = b; }
    void SetCollision(bool on) { _collision = on; }
    bool GetCollision() const { return _collision; }
    // The vertical speed from gravity (stored frame, up positive).
    float getFallSpeed() const { return _fallSpeed; }
    // Whether the view fell during the last collision step.
    bool isAirborne() const { return _airborne; }
    // One frame of movement: nothing while inactive; with collision the
    // collision step with gravity, else a plain translation.
    void UpdateMovement(double dt);
    // One step (dt 1, no gravity) of the velocity (x, y, z) in the frame of
    // mode; velocity and relative mode are kept.
    void Move(float x, float y, float z, unsigned mode);

    // --- Scenes, handlers, head light, cluster ---

    // Bit 1 left, bit 2 right; a null scene is ignored. Handlers hear of it
    // (also when neither bit was set).
    void SetScene(QuvScene* scene, int which);
    // The scene of the left eye (and of mono windows); null until set.
    QuvScene* getLeftScene() const { return _leftScene.get(); }
    // The scene of the right eye; null until set.
    QuvScene* getRightScene() const { return _rightScene.get(); }
    // Not owned; a handler is held once.
    void addNotifyHandler(NotifyHandler* handler) { _notifyHandlers.insert(handler); }
    void removeNotifyHandler(NotifyHandler* handler) { _notifyHandlers.erase(handler); }
    // The head light (null: none) and the id its context's node table holds it under.
    void SetHeadLight(QuvLight* light, int nodeId);
    // The head light; null when none.
    QuvLight* GetHeadLight() const { return _headLight.get(); }
    // The node id given with the head light; -1 when none.
    int GetHeadLightId() const { return _headLight.valid() ? _headLightId : -1; }
    // With a cluster handler: reports the position and the whole-view
    // orientation; nothing otherwise.
    void updateClusterLink();

protected:
    // Releases the scenes and the head light.
    ~QuvView() override;

    // Head * body becomes C: with bit 8 the head changes, else the body.
    void setCompositeMatrix(const osg::Matrixd& c, unsigned bits);
    // The velocity turned into the stored frame by the relative-mode frame.
    osg::Vec3f getAbsoluteVelocity();
    // Stores an absolute velocity as the relative one.
    void setAbsoluteVelocity(const osg::Vec3f& v);
    // The frame of moveRelativeMode with the position as translation.
    osg::Matrixd frameMatrix();
    // Translates by the velocity times dt in the relative-mode frame.
    void UpdateMovementNoCollision(double dt);
    // The collision step (QuvViewMovement.cpp): walks toward the target, or
    // by the velocity, through the left scene's world.
    void UpdateMovementCollision(double dt, bool applyGravity, const osg::Vec3f* target);

private:
    // One collision step's probes and contacts (QuvViewMovement.cpp).
    class CollisionStep;

    // The matrix the getters' bits choose, after telling link readers.
    osg::Matrixd sourceMatrix(unsigned bits);
    // Sends a record to the installed cluster handler (none: nothing).
    void sendClusterRecord(int component, int mode, const float* values, int count);

    osg::ref_ptr<QuvLight> _headLight;
    int _headLightId = -1;
    osg::ref_ptr<QuvScene> _leftScene;
    osg::ref_ptr<QuvScene> _rightScene;
    osg::Matrixd _bodyMatrix;
    osg::Matrixd _headMatrix;
    osg::Vec3f _position;
    float _eyeHeight = 1.82f;
    bool _collision = false;
    float _gravity = 9.8f;
    float _stepSize = 0.33f;
    float _collisionBuffer = 0.15f;
    unsigned _moveRelativeMode = 2;
    float _fallSpeed = 0.0f;
    osg::Vec3f _velocity;
    bool _airborne = false;
    std::set<NotifyHandler*> _notifyHandlers;
};
