#include "core/MatrixUtils.h"

#include "core/Linkable.h"
#include "events/links/QuvMatrixLinkable.h"
#include "gui/QuvGUICanvasData.h"
#include "render/QuvSceneData.h"
#include "scene/BaseVisitor.h"
#include "scene/QuvMatrixTransform.h"

#include <osg/AutoTransform>
#include <osg/Camera>
#include <osg/Geode>
#include <osg/MatrixTransform>
#include <osg/Notify>
#include <osg/PositionAttitudeTransform>
#include <osg/Transform>

#include <cmath>

namespace MatrixUtils {

namespace {

constexpr float kFloatPi = 3.1415927f;
constexpr double kDegToRad = 3.141592653589793 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.141592653589793;

template <class M>
void flip(M& m)
{
    m(0, 2) = -m(0, 2);
    m(1, 2) = -m(1, 2);
    m(2, 0) = -m(2, 0);
    m(2, 1) = -m(2, 1);
    m(3, 2) = -m(3, 2);
}

template <class V, class M>
void decompose(const M& m, V& translation, osg::Quat& rotation, V& scale)
{
    osg::Quat scaleOrientation;
    m.decompose(translation, rotation, scale, scaleOrientation);
}

template <class M, class V>
osg::Quat quatOf(const M& m)
{
    V translation, scale;
    osg::Quat rotation;
    decompose(m, translation, rotation, scale);
    normalizeQuat(rotation);
    return rotation;
}

double zeroIfNaN(double value)
{
    return std::isnan(value) ? 0.0 : value;
}

template <class V>
V normalized(V v)
{
    if (v.length() > 0.0)
        v /= v.length();
    return v;
}

bool isSceneRoot(const osg::Node& node)
{
    const osg::Referenced* data = node.getUserData();
    return dynamic_cast<const QuvSceneData*>(data) || dynamic_cast<const QuvGUICanvasData*>(data);
}

osg::Matrixd localMatrix(osg::Transform& transform, osg::NodeVisitor* visitor)
{
    osg::Matrixd local;
    transform.computeLocalToWorldMatrix(local, visitor);
    return local;
}

} // namespace

// Walks upward accumulating local matrices until a scene root, a GUI canvas
// root, a camera or an absolute-frame transform stops it.
class FindAbsoluteMatrixVisitor : public quvosg::BaseVisitor
{
public:
    explicit FindAbsoluteMatrixVisitor(TraversalMode mode) : quvosg::BaseVisitor(mode) {}

    void apply(osg::Node& node) override
    {
        if (stopAt(node))
            return;
        traverse(node);
    }

    void apply(osg::Camera& /*camera*/) override
    {
        stop = true;
    }

    void apply(osg::Transform& transform) override
    {
        if (stopAt(transform))
            return;
        matrix.postMult(localMatrix(transform, this));
        if (transform.getReferenceFrame() != osg::Transform::RELATIVE_RF)
        {
            stop = true;
            return;
        }
        traverse(transform);
    }

    osg::Matrixd matrix;
    bool stop = false;

private:
    bool stopAt(osg::Node& node)
    {
        if (stop)
            return true;
        if (isSceneRoot(node))
            stop = true;
        return stop;
    }
};

// Searches all children for the first sub-node of a name and its matrix.
class GetChildMatrixVisitor : public quvosg::BaseVisitor
{
public:
    GetChildMatrixVisitor(const std::string& name, bool localOnly)
        : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _name(name), _localOnly(localOnly)
    {
    }

    void apply(osg::Node& node) override
    {
        if (found)
            return;
        if (node.getName() == _name)
        {
            match();
            return;
        }
        traverse(node);
    }

    void apply(osg::Geode& geode) override
    {
        if (found)
            return;
        bool named = geode.getName() == _name;
        for (unsigned i = 0; !named && i < geode.getNumDrawables(); ++i)
            named = geode.getDrawable(i) && geode.getDrawable(i)->getName() == _name;
        if (named)
            match();
    }

    void apply(osg::Transform& transform) override
    {
        if (found)
            return;
        if (transform.getName() == _name)
        {
            result = getTransformMatrix(transform);
            if (!_localOnly)
                result.postMult(_accumulated);
            found = true;
            return;
        }
        if (_localOnly)
        {
            traverse(transform);
            return;
        }
        osg::Matrixd saved = _accumulated;
        _accumulated.preMult(localMatrix(transform, nullptr));
        traverse(transform);
        _accumulated = saved;
    }

    bool found = false;
    osg::Matrixd result;

private:
    void match()
    {
        result = _accumulated;
        found = true;
    }

    const std::string& _name;
    bool _localOnly;
    osg::Matrixd _accumulated;
};

// Searches all children for the first transform of a name and sets its matrix.
class SetChildMatrixVisitor : public quvosg::BaseVisitor
{
public:
    SetChildMatrixVisitor(const std::string& name, int mode, const osg::Matrixd& m,
                          const osg::Matrixd& start)
        : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _name(name), _mode(mode), _matrix(m),
          _accumulated(start)
    {
    }

    void apply(osg::Node& node) override
    {
        if (!found)
            traverse(node);
    }

    void apply(osg::Transform& transform) override
    {
        if (found)
            return;
        if (transform.getName() == _name)
        {
            setTransformMatrix(transform, newLocal(transform));
            found = true;
            return;
        }
        if (_mode == 2 || _mode == 3)
        {
            traverse(transform);
            return;
        }
        osg::Matrixd saved = _accumulated;
        _accumulated.preMult(localMatrix(transform, nullptr));
        traverse(transform);
        _accumulated = saved;
    }

    bool found = false;

private:
    osg::Matrixd newLocal(osg::Transform& transform) const
    {
        switch (_mode)
        {
        case 1:
        case 5:
            return getTransformMatrix(transform) * _accumulated * _matrix;
        case 2:
            return _matrix;
        case 3:
            return _matrix * getTransformMatrix(transform);
        default:
            return _matrix * osg::Matrixd::inverse(_accumulated);
        }
    }

    const std::string& _name;
    int _mode;
    const osg::Matrixd& _matrix;
    osg::Matrixd _accumulated;
};

void flipHandedness(osg::Matrixf& m)
{
    flip(m);
}

void flipHandedness(osg::Matrixd& m)
{
    flip(m);
}

void normalizeQuat(osg::Quat& q)
{
    double length = q.length();
    if (length > 0.0)
        q /= length;
}

osg::Quat quatFromAxisAngle(float x, float y, float z, float angle)
{
    osg::Vec3f axis(x, y, z);
    float length = axis.length();
    if (length > 0.0f)
        axis /= length;
    osg::Quat q;
    q.makeRotate(angle * kFloatPi / 180.0f, axis);
    return q;
}

namespace {

template <class T>
osg::Quat eulerQuat(T yaw, T pitch, T roll, T pi)
{
    T y = yaw * pi / T(180) / T(2);
    T p = pitch * pi / T(180) / T(2);
    T r = roll * pi / T(180) / T(2);
    T sy = std::sin(y), cy = std::cos(y);
    T sp = std::sin(p), cp = std::cos(p);
    T sr = std::sin(r), cr = std::cos(r);
    return osg::Quat(cr * sp * cy + cp * sr * sy, cr * cp * sy - sr * sp * cy,
                     cp * sr * cy - cr * sp * sy, cr * cp * cy + sr * sp * sy);
}

} // namespace

osg::Quat quatFromEuler(float yaw, float pitch, float roll)
{
    return eulerQuat<float>(yaw, pitch, roll, kFloatPi);
}

osg::Quat quatFromEuler(double yaw, double pitch, double roll)
{
    return eulerQuat<double>(yaw, pitch, roll, 3.141592653589793);
}

void getEuler(const osg::Matrixd& m, double* out)
{
    osg::Matrixd rotation = osg::Matrixd::rotate(getQuat(m));
    osg::Vec3d forward = normalized(osg::Vec3d(rotation(2, 0), rotation(2, 1), rotation(2, 2)));
    osg::Vec3d up = normalized(osg::Vec3d(rotation(1, 0), rotation(1, 1), rotation(1, 2)));

    double yaw = zeroIfNaN(std::atan2(forward.x(), forward.z()) * kRadToDeg);
    double pitch = zeroIfNaN(-clampedAsin(forward.y()) * kRadToDeg);

    osg::Matrixd unrolled = osg::Matrixd::rotate(quatFromEuler(yaw, pitch, 0.0));
    osg::Vec3d up2(unrolled(1, 0), unrolled(1, 1), unrolled(1, 2));
    double dot = up * up2;
    double angle = zeroIfNaN(clampedAcos(dot) * kRadToDeg);
    double roll = ((up ^ up2) * forward > 0.0) ? -angle : angle;
    if (static_cast<int>(dot) == -1)
        roll = 180.0;

    out[0] = yaw;
    out[1] = pitch;
    out[2] = roll;
}

void getEuler(const osg::Matrixd& m, float* out)
{
    double angles[3];
    getEuler(m, angles);
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(angles[i]);
}

osg::Quat lookAtQuat(const osg::Vec3d& eye, const osg::Vec3d& target, double roll)
{
    osg::Vec3d d = target - eye;
    if (d.length2() == 0.0)
        d.set(0.0, 0.0, 1.0);
    d = normalized(d);

    osg::Vec3d up(0.0, 1.0, 0.0);
    if (d.x() == 0.0 && d.z() == 0.0)
    {
        if (d.y() == 1.0)
            up.set(0.0, 0.0, -1.0);
        else if (d.y() == -1.0)
            up.set(0.0, 0.0, 1.0);
    }
    osg::Vec3d side = normalized(up ^ d);
    osg::Vec3d newUp = normalized(d ^ side);

    osg::Matrixd m(side.x(), side.y(), side.z(), 0.0,
                   newUp.x(), newUp.y(), newUp.z(), 0.0,
                   d.x(), d.y(), d.z(), 0.0,
                   0.0, 0.0, 0.0, 1.0);
    if (roll != 0.0)
        m.preMult(osg::Matrixd::rotate(roll * kFloatPi / 180.0f, 0.0, 0.0, 1.0));
    return m.getRotate();
}

double clampedAcos(double value)
{
    return std::acos(osg::clampBetween(value, -1.0, 1.0));
}

double clampedAsin(double value)
{
    return std::asin(osg::clampBetween(value, -1.0, 1.0));
}

osg::Quat getQuat(const osg::Matrixf& m)
{
    return quatOf<osg::Matrixf, osg::Vec3f>(m);
}

osg::Quat getQuat(const osg::Matrixd& m)
{
    return quatOf<osg::Matrixd, osg::Vec3d>(m);
}

osg::Vec3f getScale(const osg::Matrixf& m)
{
    osg::Vec3f translation, scale;
    osg::Quat rotation;
    decompose(m, translation, rotation, scale);
    return scale;
}

osg::Vec3d getScale(const osg::Matrixd& m)
{
    osg::Vec3d translation, scale;
    osg::Quat rotation;
    decompose(m, translation, rotation, scale);
    return scale;
}

namespace {

template <class M, class V>
void rebuild(M& m, const V* newScale, const osg::Quat* newRotation)
{
    V translation, scale;
    osg::Quat rotation;
    decompose(m, translation, rotation, scale);
    m = M::scale(newScale ? *newScale : scale) * M::rotate(newRotation ? *newRotation : rotation) *
        M::translate(translation);
}

} // namespace

void setRotation(osg::Matrixf& m, const osg::Quat& q)
{
    rebuild<osg::Matrixf, osg::Vec3f>(m, nullptr, &q);
}

void setRotation(osg::Matrixd& m, const osg::Quat& q)
{
    rebuild<osg::Matrixd, osg::Vec3d>(m, nullptr, &q);
}

void setScale(osg::Matrixf& m, const osg::Vec3f& s)
{
    rebuild<osg::Matrixf, osg::Vec3f>(m, &s, nullptr);
}

void setScale(osg::Matrixd& m, const osg::Vec3d& s)
{
    rebuild<osg::Matrixd, osg::Vec3d>(m, &s, nullptr);
}

osg::Vec3d intersectPlane(double a, double b, double c, double d, const osg::Vec3d& start,
                          const osg::Vec3d& end)
{
    osg::Vec3d n(a, b, c);
    double den = n * (start - end);
    if (den == 0.0)
        return start;
    double t = (n * start + d) / den;
    return start + (end - start) * t;
}

double snap(double value, double increment, double threshold)
{
    if (increment <= 0.0)
        return value;
    double multiple = value < 0.0 ? std::ceil(value / increment - 0.5) * increment
                                  : std::floor(value / increment + 0.5) * increment;
    if (threshold >= 0.0 && threshold < std::fabs(value - multiple))
        return value;
    return multiple;
}

double getVerticalFOV(const osg::Matrixd& projection)
{
    double left, right, bottom, top, zNear, zFar;
    if (!projection.getFrustum(left, right, bottom, top, zNear, zFar))
        return 0.0;
    return 2.0 * std::atan(((top - bottom) / 2.0) / zNear) * kRadToDeg;
}

double getHorizontalFOV(const osg::Matrixd& projection)
{
    double left, right, bottom, top, zNear, zFar;
    if (!projection.getFrustum(left, right, bottom, top, zNear, zFar))
        return 0.0;
    return 2.0 * std::atan(((right - left) / 2.0) / zNear) * kRadToDeg;
}

double horizontalFOV(double verticalFOV, double diagonalFOV, double aspectRatio)
{
    double halfWidth;
    if (verticalFOV > 0.0 && aspectRatio > 0.0)
        halfWidth = std::tan(verticalFOV / 2.0 * kDegToRad) * aspectRatio;
    else if (diagonalFOV > 0.0 && aspectRatio > 0.0)
        halfWidth = std::tan(diagonalFOV / 2.0 * kDegToRad) * aspectRatio /
                    std::sqrt(aspectRatio * aspectRatio + 1.0);
    else if (verticalFOV > 0.0 && diagonalFOV > 0.0)
    {
        double diagonal = 2.0 * std::tan(diagonalFOV / 2.0 * kDegToRad);
        double vertical = 2.0 * std::tan(verticalFOV / 2.0 * kDegToRad);
        halfWidth = std::sqrt(diagonal * diagonal - vertical * vertical) / 2.0;
    }
    else
        return 0.0;
    return 2.0 * std::atan(halfWidth) * kRadToDeg;
}

namespace {

// The six planes of a frustum, else of an orthographic projection.
bool getExtent(const osg::Matrixd& projection, double extent[6])
{
    double* e = extent;
    return projection.getFrustum(e[0], e[1], e[2], e[3], e[4], e[5]) ||
           projection.getOrtho(e[0], e[1], e[2], e[3], e[4], e[5]);
}

} // namespace

double getAspectRatio(const osg::Matrixd& projection)
{
    double e[6];
    if (!getExtent(projection, e))
        return 1.0;
    double height = std::fabs(e[3] - e[2]);
    return height == 0.0 ? 1.0 : std::fabs(e[1] - e[0]) / height;
}

bool getNearFar(const osg::Matrixd& projection, double& nearDistance, double& farDistance)
{
    nearDistance = 0.0;
    farDistance = 1.0;
    double e[6];
    if (!getExtent(projection, e))
        return false;
    nearDistance = e[4];
    farDistance = e[5];
    return true;
}

bool clampProjection(osg::Matrixd& m, double nearDistance, double farDistance)
{
    const double epsilon = 1e-6;
    if (farDistance < nearDistance - epsilon)
        return false;
    if (farDistance < nearDistance + epsilon)
    {
        double middle = (nearDistance + farDistance) / 2.0;
        nearDistance = middle - epsilon;
        farDistance = middle + epsilon;
    }
    if (std::fabs(m(0, 3)) < epsilon && std::fabs(m(1, 3)) < epsilon && std::fabs(m(2, 3)) < epsilon)
    {
        m(2, 2) = -2.0 / (farDistance - nearDistance);
        m(3, 2) = -(nearDistance + farDistance) / (farDistance - nearDistance);
        return true;
    }
    double zn = (m(3, 2) - nearDistance * m(2, 2)) / (m(3, 3) - nearDistance * m(2, 3));
    double zf = (m(3, 2) - farDistance * m(2, 2)) / (m(3, 3) - farDistance * m(2, 3));
    double ratio = std::fabs(2.0 / (zn - zf));
    double center = -(zn + zf) / 2.0;
    m.postMult(osg::Matrixd(1.0, 0.0, 0.0, 0.0,
                            0.0, 1.0, 0.0, 0.0,
                            0.0, 0.0, ratio, 0.0,
                            0.0, 0.0, center * ratio, 1.0));
    return true;
}

void ProjectionCropper::setCrop(double left, double right, double bottom, double top)
{
    _left = left;
    _right = right;
    _bottom = bottom;
    _top = top;
}

osg::Matrixd& ProjectionCropper::crop(osg::Matrixd& result, const osg::Matrixd& projection) const
{
    double left, right, bottom, top, zNear, zFar;
    bool frustum = projection.getFrustum(left, right, bottom, top, zNear, zFar);
    if (!frustum && !projection.getOrtho(left, right, bottom, top, zNear, zFar))
    {
        result = projection;
        return result;
    }
    double width = right - left;
    double height = top - bottom;
    double l = left + width * _left, r = left + width * _right;
    double b = bottom + height * _bottom, t = bottom + height * _top;
    if (frustum)
        result.makeFrustum(l, r, b, t, zNear, zFar);
    else
        result.makeOrtho(l, r, b, t, zNear, zFar);
    return result;
}

osg::Matrixd getTransformMatrix(osg::Transform& transform)
{
    osg::Matrixd local = localMatrix(transform, nullptr);
    if (transform.asCamera())
        return osg::Matrixd::inverse(local);
    return local;
}

void setTransformMatrix(osg::Transform& transform, const osg::Matrixd& m)
{
    if (osg::MatrixTransform* matrixTransform = transform.asMatrixTransform())
    {
        matrixTransform->setMatrix(m);
    }
    else if (osg::PositionAttitudeTransform* pat = transform.asPositionAttitudeTransform())
    {
        pat->setPosition(m.getTrans());
        pat->setAttitude(getQuat(m));
        pat->setScale(getScale(m));
    }
    else if (osg::Camera* camera = transform.asCamera())
    {
        camera->setViewMatrix(osg::Matrixd::inverse(m));
    }
    else if (osg::AutoTransform* autoTransform = transform.asAutoTransform())
    {
        autoTransform->setPosition(m.getTrans());
        autoTransform->setRotation(getQuat(m));
        autoTransform->setScale(getScale(m));
    }
    else if (QuvMatrixTransform* engineTransform = dynamic_cast<QuvMatrixTransform*>(&transform))
    {
        engineTransform->setMatrix(m);
    }
}

osg::Matrixd getWorldMatrix(osg::Node* node)
{
    FindAbsoluteMatrixVisitor visitor(osg::NodeVisitor::TRAVERSE_PARENTS);
    if (node)
        node->accept(visitor);
    return visitor.matrix;
}

osg::Matrixd getParentWorldMatrix(osg::Node* node)
{
    FindAbsoluteMatrixVisitor visitor(osg::NodeVisitor::TRAVERSE_PARENTS);
    if (node)
        node->ascend(visitor);
    return visitor.matrix;
}

osg::Matrixd getNodePathMatrix(const osg::NodePath& path)
{
    FindAbsoluteMatrixVisitor visitor(osg::NodeVisitor::TRAVERSE_NONE);
    for (auto it = path.rbegin(); it != path.rend() && !visitor.stop; ++it)
        if (*it)
            (*it)->accept(visitor);
    return visitor.matrix;
}

osg::Matrixd getChildMatrix(osg::Node* node, const std::string& name, bool localOnly)
{
    GetChildMatrixVisitor visitor(name, localOnly);
    if (node)
        node->accept(visitor);
    if (!visitor.found)
        osg::notify(osg::WARN) << "** WARNING: Could not find subchild with name: '" << name << "'"
                               << std::endl;
    return visitor.result;
}

void setChildMatrix(osg::Node* node, const std::string& name, int mode, const osg::Matrixd& m,
                    const osg::Matrixd& start)
{
    SetChildMatrixVisitor visitor(name, mode, m, start);
    if (node)
        node->accept(visitor);
    if (!visitor.found)
        osg::notify(osg::WARN) << "** WARNING: Could not find subchild transform with name: '"
                               << name << "'" << std::endl;
}

void getLinkableMatrix(quv::Linkable* linkable, float* out, int mask, int mode)
{
    osg::Matrixf m;
    const bool all = (mask & 7) == 7;
    QuvMatrixLinkable* matrixLinkable = dynamic_cast<QuvMatrixLinkable*>(linkable);
    float values[16];
    if (matrixLinkable && matrixLinkable->getMatrix(values, mode))
    {
        osg::Matrixf whole(values);
        if (all)
            m = whole;
        else
        {
            osg::Vec3f translation, scale;
            osg::Quat rotation;
            decompose(whole, translation, rotation, scale);
            if (mask & 4)
                m = osg::Matrixf::scale(scale);
            if (mask & 2)
                m.postMult(osg::Matrixf::rotate(rotation));
            if (mask & 1)
                m.setTrans(translation);
        }
    }
    else if (linkable)
    {
        const int offered = linkable->getSourceType();
        if ((mask & 4) && (offered & 4) && linkable->getScale(values, mode))
            m = osg::Matrixf::scale(values[0], values[1], values[2]);
        if ((mask & 2) && (offered & 2) && linkable->getOrientation(values, mode))
            m.postMult(osg::Matrixf::rotate(osg::Quat(values[0], values[1], values[2], values[3])));
        if ((mask & 1) && (offered & 1) && linkable->getPosition(values, mode))
            m.setTrans(values[0], values[1], values[2]);
    }
    const float* p = m.ptr();
    for (int i = 0; i < 16; ++i)
        out[i] = p[i];
}

void setLinkableMatrix(quv::Linkable* linkable, const float* in, int mask, int mode)
{
    if (!linkable)
        return;
    QuvMatrixLinkable* matrixLinkable = dynamic_cast<QuvMatrixLinkable*>(linkable);
    if ((mask & 7) == 7 && matrixLinkable && matrixLinkable->setMatrix(in, mode))
        return;
    const osg::Matrixf m(in);
    const int accepted = linkable->getDestType();
    if ((mask & 4) && (accepted & 4))
    {
        osg::Vec3f s = getScale(m);
        linkable->setScale(s.x(), s.y(), s.z(), mode);
    }
    if ((mask & 2) && (accepted & 2))
    {
        osg::Quat q = getQuat(m);
        linkable->setOrientation(static_cast<float>(q.x()), static_cast<float>(q.y()),
                                 static_cast<float>(q.z()), static_cast<float>(q.w()), mode);
    }
    if ((mask & 1) && (accepted & 1))
    {
        osg::Vec3f t = m.getTrans();
        linkable->setPosition(t.x(), t.y(), t.z(), mode);
    }
}

} // namespace MatrixUtils
