#pragma once
// MatrixUtils: conversions of positions, orientations and matrices between the
// facade's frame and OpenSceneGraph's, between Euler angles, quaternions,
// axis-angle and matrices, from projections to fields of view, and along the
// scene graph to world and sub-node matrices.
//
// Conventions: OpenSceneGraph's row vectors (a point maps to p * M, the
// translation sits in row 3, "A then B" is A * B); quaternions (x, y, z, w);
// angles in degrees; Euler angles are yaw about +Y, pitch about +X, roll about
// +Z. The facade's frame is OpenSceneGraph's with z negated. Linkable channel
// bits: 1 position, 2 orientation, 4 scale.
//
// Nothing here fails: degenerate input gives the stated fallback. The two
// sub-node searches log a warning when no sub-node of that name exists.

#include <osg/Matrixd>
#include <osg/Matrixf>
#include <osg/Node>
#include <osg/Quat>
#include <osg/Referenced>
#include <osg/Vec3d>
#include <osg/Vec3f>

#include <string>

namespace osg {
class Transform;
} // namespace osg
namespace quv {
class Linkable;
} // namespace quv

namespace MatrixUtils {

// --- Frame conversion ---

// Converts in place between the facade's frame and OpenSceneGraph's by
// negating elements (0,2), (1,2), (2,0), (2,1) and (3,2); its own inverse.
void flipHandedness(osg::Matrixf& m);
void flipHandedness(osg::Matrixd& m);

// --- Quaternions and angles ---

// Divides by the length when it is greater than 0; otherwise leaves q.
void normalizeQuat(osg::Quat& q);
// Rotation by the angle (degrees, float arithmetic) about the axis; identity
// for a zero axis.
osg::Quat quatFromAxisAngle(float x, float y, float z, float angle);
// q = qYaw qPitch qRoll (Hamilton product) of the angles in degrees; the float
// form computes in float arithmetic with pi 3.1415927.
osg::Quat quatFromEuler(float yaw, float pitch, float roll);
osg::Quat quatFromEuler(double yaw, double pitch, double roll);
// Yaw, pitch and roll in degrees of the rotation of the matrix.
void getEuler(const osg::Matrixd& m, double* yawPitchRoll);
void getEuler(const osg::Matrixd& m, float* yawPitchRoll);
// The orientation whose +Z axis points from the eye to the target, turned by
// roll degrees about that axis; +Z when eye and target coincide.
osg::Quat lookAtQuat(const osg::Vec3d& eye, const osg::Vec3d& target, double roll);
// acos and asin of the argument clamped to [-1, 1].
double clampedAcos(double value);
double clampedAsin(double value);

// --- Matrix parts ---

// The normalised rotation of the matrix's decomposition.
osg::Quat getQuat(const osg::Matrixf& m);
osg::Quat getQuat(const osg::Matrixd& m);
// The scale of the matrix's decomposition.
osg::Vec3f getScale(const osg::Matrixf& m);
osg::Vec3d getScale(const osg::Matrixd& m);
// Rebuilds the matrix as scale * rotation(q) * translation; the scale
// orientation is dropped.
void setRotation(osg::Matrixf& m, const osg::Quat& q);
void setRotation(osg::Matrixd& m, const osg::Quat& q);
// Rebuilds the matrix as scale(s) * rotation * translation.
void setScale(osg::Matrixf& m, const osg::Vec3f& s);
void setScale(osg::Matrixd& m, const osg::Vec3d& s);
// The matrix with its translation cleared.
inline osg::Matrixd withoutTranslation(osg::Matrixd m)
{
    m.setTrans(0.0, 0.0, 0.0);
    return m;
}

// --- Geometry ---

// Where the line through the segment start..end meets the plane
// a x + b y + c z + d = 0; the start when the line is parallel to the plane.
osg::Vec3d intersectPlane(double a, double b, double c, double d, const osg::Vec3d& start,
                          const osg::Vec3d& end);
// The nearest multiple of the increment (halves away from zero); the value
// itself when the increment is 0 or less, or when the threshold is 0 or more
// and smaller than the move.
double snap(double value, double increment, double threshold);

// --- Projection matrices ---

// Vertical field of view in degrees of a perspective frustum; 0 otherwise.
double getVerticalFOV(const osg::Matrixd& projection);
// Horizontal field of view in degrees of a perspective frustum; 0 otherwise.
double getHorizontalFOV(const osg::Matrixd& projection);
// Horizontal field of view from the first complete pair of vertical field of
// view, diagonal field of view and aspect ratio (values of 0 or less are
// absent): vertical and aspect, diagonal and aspect, vertical and diagonal;
// 0 when no pair is complete.
double horizontalFOV(double verticalFOV, double diagonalFOV, double aspectRatio);
// Width over height of a frustum or orthographic projection; 1 for any other
// matrix and for a zero height.
double getAspectRatio(const osg::Matrixd& projection);
// Near and far of a frustum or orthographic projection; false with near 0 and
// far 1 for any other matrix.
bool getNearFar(const osg::Matrixd& projection, double& nearDistance, double& farDistance);
// Fits the projection's depth range to the distances (an empty range is
// widened to 2e-6 around its middle); false, matrix unchanged, when far is
// below near by more than 1e-6.
bool clampProjection(osg::Matrixd& projection, double nearDistance, double farDistance);

// Crops projections to a rectangle given as fractions of their extent.
class ProjectionCropper : public osg::Referenced
{
public:
    // The whole extent: left 0, right 1, bottom 0, top 1.
    ProjectionCropper() = default;

    // Stores the four fractions.
    void setCrop(double left, double right, double bottom, double top);
    // The cropped frustum or orthographic projection (same near and far);
    // any other matrix copied unchanged. Returns result.
    osg::Matrixd& crop(osg::Matrixd& result, const osg::Matrixd& projection) const;

protected:
    ~ProjectionCropper() override = default;

private:
    double _left = 0.0;
    double _right = 1.0;
    double _bottom = 0.0;
    double _top = 1.0;
};

// --- Scene-graph matrices ---

// The transform's local matrix; for a camera its pose (the inverse of its
// view matrix).
osg::Matrixd getTransformMatrix(osg::Transform& transform);
// Sets the local matrix of a matrix transform, position-attitude transform,
// camera (its pose), auto transform or engine matrix transform; any other
// transform is left unchanged.
void setTransformMatrix(osg::Transform& transform, const osg::Matrixd& m);
// The node's world matrix including its own transform, up to the first scene
// root, GUI canvas root, camera or absolute-frame transform.
osg::Matrixd getWorldMatrix(osg::Node* node);
// The same without the node's own transform.
osg::Matrixd getParentWorldMatrix(osg::Node* node);
// The matrix of the path's nodes from the last towards the first, up to the
// first node that stops the walk.
osg::Matrixd getNodePathMatrix(const osg::NodePath& path);
// The matrix of the first sub-node named so (the node included): a transform's
// own matrix, a geode or other node the matrix above it; unless localOnly,
// combined with the transforms between the node and the match. Identity, with
// the warning "** WARNING: Could not find subchild with name: '<name>'", when
// nothing carries the name.
osg::Matrixd getChildMatrix(osg::Node* node, const std::string& name, bool localOnly);
// Sets the first transform named so below the node from the matrix in the
// transform mode (0-5) with the start matrix as the frame above the node.
// Logs "** WARNING: Could not find subchild transform with name: '<name>'"
// when no transform carries the name.
void setChildMatrix(osg::Node* node, const std::string& name, int mode, const osg::Matrixd& m,
                    const osg::Matrixd& start);

// --- Linkables ---

// Reads the channels of the mask as a matrix (16 floats): whole from a matrix
// linkable that gives one, else channel by channel; channels not read stay
// identity. A null linkable gives the identity.
void getLinkableMatrix(quv::Linkable* linkable, float* out16, int mask, int mode);
// Writes the channels of the mask from the matrix: whole to a matrix linkable
// that takes it when all three channels are asked, else scale, orientation
// and position, each when the linkable accepts it. Nothing for null.
void setLinkableMatrix(quv::Linkable* linkable, const float* in16, int mask, int mode);

} // namespace MatrixUtils
