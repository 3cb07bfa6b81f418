#include "events/links/QuvLinkOperators.h"

#include "core/FloatToInt.h"
#include "core/MatrixUtils.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"

#include <osg/Quat>
#include <osg/Vec3d>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using quv::truncateToInt;

// A map entry that is 0 or outside -n..n becomes its place's own axis.
void normaliseMap(int* map, const float* values, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const int entry = truncateToInt(values[i]);
        map[i] = (entry == 0 || entry < -n || entry > n) ? i + 1 : entry;
    }
}

// out[i] = sign(map[i]) * in[|map[i]| - 1].
void applyMap(const int* map, const double* in, double* out, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const double value = in[std::abs(map[i]) - 1];
        out[i] = map[i] < 0 ? -value : value;
    }
}

// The linkable of the address, or null; null while no engine runs (the
// operators are usable without one, they then hold nothing).
quv::Linkable* resolve(int id, int type)
{
    Quv* engine = QuvEngineState::exists() ? Quv::instance(false) : nullptr;
    return engine ? engine->Linkable_Get(id, type) : nullptr;
}

void setEuler(osg::Matrixd& m, const double* e)
{
    MatrixUtils::setRotation(m, MatrixUtils::quatFromEuler(e[0], e[1], e[2]));
}

} // namespace

// --- Base and factory ---

QuvLink::Operator* QuvLink::Operator::create(int type)
{
    switch (type)
    {
    case 0:
    case 2:
    case 4: return new PreOperator(type);
    case 1:
    case 3:
    case 5: return new PostOperator(type);
    case 6: return new SetPosOperator;
    case 7: return new SwapPosOperator;
    case 8: return new ClampPosOperator;
    case 9: return new SwapQuatOperator;
    case 10: return new SetEulerOperator;
    case 11:
    case 12:
    case 14:
    case 15: return new MultLinkableOperator(type);
    case 13: return new SwapEulerOperator;
    case 16: return new ScaleOffsetOperator;
    case 17: return new InvertOperator;
    case 18: return new ScaleEulerOperator;
    case 19: return new LookAtOperator;
    case 20: return new SnapPosOperator;
    default: return nullptr;
    }
}

void QuvLink::Operator::setParameters(float x, float y, float z, float w)
{
    _parameters[0] = x;
    _parameters[1] = y;
    _parameters[2] = z;
    _parameters[3] = w;
}

void QuvLink::Operator::getParameters(float* out) const
{
    std::copy(_parameters, _parameters + 4, out);
}

// --- 0 to 5 ---

void PreOperator::setParameters(float x, float y, float z, float w)
{
    Operator::setParameters(x, y, z, w);
    switch (_type)
    {
    case 0:
    case 1: _matrix = osg::Matrixd::rotate(osg::Quat(x, y, z, w)); break;
    case 2:
    case 3: _matrix = osg::Matrixd::translate(x, y, z); break;
    default: _matrix = osg::Matrixd::scale(x, y, z); break;
    }
}

void PreOperator::apply(osg::Matrixd& m)
{
    m = _matrix * m;
}

void PostOperator::apply(osg::Matrixd& m)
{
    m = m * _matrix;
}

// --- 6 to 10 ---

void SetPosOperator::setParameters(float x, float y, float z, float w)
{
    Operator::setParameters(x, y, z, w);
    _axisMask = truncateToInt(w);
}

void SetPosOperator::apply(osg::Matrixd& m)
{
    if (_axisMask == 0)
        return;
    osg::Vec3d t = m.getTrans();
    for (int axis = 0; axis < 3; ++axis)
        if (_axisMask & (1 << axis))
            t[axis] = _parameters[axis];
    m.setTrans(t);
}

void SwapPosOperator::setParameters(float x, float y, float z, float w)
{
    const float values[3] = {x, y, z};
    normaliseMap(_map, values, 3);
    Operator::setParameters(static_cast<float>(_map[0]), static_cast<float>(_map[1]), static_cast<float>(_map[2]), w);
}

void SwapPosOperator::apply(osg::Matrixd& m)
{
    const osg::Vec3d t = m.getTrans();
    double swapped[3];
    applyMap(_map, t.ptr(), swapped, 3);
    m.setTrans(swapped[0], swapped[1], swapped[2]);
}

void ClampPosOperator::setParameters(float x, float y, float z, float w)
{
    _minimum = x;
    _maximum = y;
    _axis = std::clamp(truncateToInt(z), 0, 2);
    _flags = truncateToInt(w);
    Operator::setParameters(x, y, static_cast<float>(_axis), w);
}

void ClampPosOperator::apply(osg::Matrixd& m)
{
    if (_flags == 0)
        return;
    osg::Vec3d t = m.getTrans();
    if ((_flags & 1) && t[_axis] < _minimum)
        t[_axis] = _minimum;
    if ((_flags & 2) && t[_axis] > _maximum)
        t[_axis] = _maximum;
    m.setTrans(t);
}

void SwapQuatOperator::setParameters(float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    normaliseMap(_map, values, 4);
    Operator::setParameters(static_cast<float>(_map[0]), static_cast<float>(_map[1]), static_cast<float>(_map[2]),
                            static_cast<float>(_map[3]));
}

void SwapQuatOperator::apply(osg::Matrixd& m)
{
    const osg::Quat q = MatrixUtils::getQuat(m);
    const double components[4] = {q.x(), q.y(), q.z(), q.w()};
    double swapped[4];
    applyMap(_map, components, swapped, 4);
    MatrixUtils::setRotation(m, osg::Quat(swapped[0], swapped[1], swapped[2], swapped[3]));
}

void SetEulerOperator::setParameters(float x, float y, float z, float w)
{
    Operator::setParameters(x, y, z, w);
    _angleMask = truncateToInt(w);
}

void SetEulerOperator::apply(osg::Matrixd& m)
{
    if (_angleMask == 0)
        return;
    double e[3];
    MatrixUtils::getEuler(m, e);
    for (int angle = 0; angle < 3; ++angle)
        if (_angleMask & (1 << angle))
            e[angle] = _parameters[angle];
    setEuler(m, e);
}

// --- 11 to 15 ---

MultLinkableOperator::~MultLinkableOperator() = default;

void MultLinkableOperator::setParameters(float x, float y, float z, float w)
{
    Operator::setParameters(x, y, z, w);
    _linkable = resolve(truncateToInt(x), truncateToInt(y));
    _channelMask = truncateToInt(z);
    _mode = truncateToInt(w);
}

void MultLinkableOperator::apply(osg::Matrixd& m)
{
    osg::ref_ptr<quv::Linkable> linkable = _linkable;
    if (_channelMask == 0 || !linkable)
        return;
    float values[16];
    MatrixUtils::getLinkableMatrix(linkable.get(), values, _channelMask, _mode);
    const osg::Matrixd l(values);
    switch (_type)
    {
    case 11: m = l * m; break;
    case 12: m = m * l; break;
    case 14: m = osg::Matrixd::inverse(l) * m; break;
    default: m = m * osg::Matrixd::inverse(l); break;
    }
}

void SwapEulerOperator::setParameters(float x, float y, float z, float w)
{
    const float values[3] = {x, y, z};
    normaliseMap(_map, values, 3);
    Operator::setParameters(static_cast<float>(_map[0]), static_cast<float>(_map[1]), static_cast<float>(_map[2]), w);
}

void SwapEulerOperator::apply(osg::Matrixd& m)
{
    double e[3];
    MatrixUtils::getEuler(m, e);
    double swapped[3];
    applyMap(_map, e, swapped, 3);
    setEuler(m, swapped);
}

// --- 16 to 20 ---

void ScaleOffsetOperator::apply(osg::Matrixd& m)
{
    osg::Vec3d s = MatrixUtils::getScale(m);
    for (int axis = 0; axis < 3; ++axis)
        s[axis] = std::max(0.0, s[axis] + _parameters[axis]);
    MatrixUtils::setScale(m, s);
}

void InvertOperator::apply(osg::Matrixd& m)
{
    m = osg::Matrixd::inverse(m);
}

void ScaleEulerOperator::apply(osg::Matrixd& m)
{
    double e[3];
    MatrixUtils::getEuler(m, e);
    for (int angle = 0; angle < 3; ++angle)
        e[angle] *= _parameters[angle];
    setEuler(m, e);
}

LookAtOperator::~LookAtOperator() = default;

void LookAtOperator::setParameters(float x, float y, float z, float w)
{
    Operator::setParameters(x, y, z, w);
    _target = resolve(truncateToInt(x), truncateToInt(y));
    _mode = truncateToInt(z);
}

void LookAtOperator::apply(osg::Matrixd& m)
{
    osg::ref_ptr<quv::Linkable> target = _target;
    float p[3];
    if (!target || !target->getPosition(p, _mode))
        return;
    MatrixUtils::setRotation(m, MatrixUtils::lookAtQuat(m.getTrans(), osg::Vec3d(p[0], p[1], p[2]), 0.0));
}

void SnapPosOperator::setParameters(float x, float y, float, float)
{
    switch (truncateToInt(x))
    {
    case 0: _increment = y; break;
    case 1: _threshold = y; break;
    case 2: _axisMask = truncateToInt(y); break;
    default: break;
    }
    Operator::setParameters(static_cast<float>(_increment), static_cast<float>(_threshold),
                            static_cast<float>(_axisMask), 0.0f);
}

void SnapPosOperator::apply(osg::Matrixd& m)
{
    if (!(_increment > 0.0) || _axisMask <= 0)
        return;
    osg::Vec3d t = m.getTrans();
    for (int axis = 0; axis < 3; ++axis)
        if (_axisMask & (1 << axis))
            t[axis] = MatrixUtils::snap(t[axis], _increment, _threshold);
    m.setTrans(t);
}
