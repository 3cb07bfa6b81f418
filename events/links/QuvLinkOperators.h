#pragma once
// The link operator kinds (QuvLink::Operator, types 0 to 20). Each changes
// one double-precision matrix in the facade's frame; t is its translation, e
// its Euler angles (yaw, pitch, roll in degrees), q its rotation. Floats
// given as integer settings are truncated toward zero. A map entry a
// (1-based, sign kept) picks component |a| of the old vector times the sign
// of a. Internal to the link subsystem: made only by QuvLink::Operator::create.

#include "events/links/QuvLink.h"

#include <osg/Matrixd>
#include <osg/ref_ptr>

// 0, 2, 4: m = matrix * m (rotation of the quaternion, translation, scale).
class PreOperator : public QuvLink::Operator
{
public:
    explicit PreOperator(int type) : Operator(type) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

protected:
    osg::Matrixd _matrix;
};

// 1, 3, 5: m = m * matrix.
class PostOperator : public PreOperator
{
public:
    explicit PostOperator(int type) : PreOperator(type) {}
    void apply(osg::Matrixd& m) override;
};

// 6: t.x, t.y, t.z from x, y, z for the axes in the mask int(w).
class SetPosOperator : public QuvLink::Operator
{
public:
    SetPosOperator() : Operator(6) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

private:
    int _axisMask = 0;
};

// 7: t' = map(t); the parameters become the map and w.
class SwapPosOperator : public QuvLink::Operator
{
public:
    SwapPosOperator() : Operator(7) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

private:
    int _map[3] = {1, 2, 3};
};

// 8: keeps t[axis] within [minimum (x), maximum (y)]: flag bit 1 the
// minimum, bit 2 the maximum; the axis int(z) is clamped to 0..2.
class ClampPosOperator : public QuvLink::Operator
{
public:
    ClampPosOperator() : Operator(8) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

private:
    int _flags = 0;
    int _axis = 0;
    double _minimum = 0.0;
    double _maximum = 0.0;
};

// 9: q' = map(q) over (x, y, z, w); the parameters become the map.
class SwapQuatOperator : public QuvLink::Operator
{
public:
    SwapQuatOperator() : Operator(9) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

private:
    int _map[4] = {1, 2, 3, 4};
};

// 10: yaw, pitch, roll from x, y, z for the angles in the mask int(w).
class SetEulerOperator : public QuvLink::Operator
{
public:
    SetEulerOperator() : Operator(10) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

private:
    int _angleMask = 0;
};

// 11, 12, 14, 15: multiplies by the matrix of the linkable (int(x), int(y))
// read with the channel mask int(z) in the mode int(w): 11 pre, 12 post,
// 14 pre by the inverse, 15 post by the inverse. Nothing while the mask is
// 0 or the linkable did not resolve.
class MultLinkableOperator : public QuvLink::Operator
{
public:
    explicit MultLinkableOperator(int type) : Operator(type) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

protected:
    ~MultLinkableOperator() override;

private:
    osg::ref_ptr<quv::Linkable> _linkable;
    int _channelMask = 0;
    int _mode = 0;
};

// 13: e' = map(e); the parameters become the map and w.
class SwapEulerOperator : public QuvLink::Operator
{
public:
    SwapEulerOperator() : Operator(13) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

private:
    int _map[3] = {1, 2, 3};
};

// 16: each scale factor plus its parameter, 0 when the sum is negative.
class ScaleOffsetOperator : public QuvLink::Operator
{
public:
    ScaleOffsetOperator() : Operator(16) {}
    void apply(osg::Matrixd& m) override;
};

// 17: m = inverse of m.
class InvertOperator : public QuvLink::Operator
{
public:
    InvertOperator() : Operator(17) {}
    void apply(osg::Matrixd& m) override;
};

// 18: each Euler angle times its parameter.
class ScaleEulerOperator : public QuvLink::Operator
{
public:
    ScaleEulerOperator() : Operator(18) {}
    void apply(osg::Matrixd& m) override;
};

// 19: turns m to look from t at the position of the linkable (int(x),
// int(y)) read in the mode int(z); nothing while that does not resolve or
// its position cannot be read.
class LookAtOperator : public QuvLink::Operator
{
public:
    LookAtOperator() : Operator(19) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

protected:
    ~LookAtOperator() override;

private:
    osg::ref_ptr<quv::Linkable> _target;
    int _mode = 0;
};

// 20: snaps the axes of the mask to multiples of the increment (within the
// threshold when it is not negative). Key int(x): 0 sets the increment to
// y, 1 the threshold, 2 the axis mask to int(y); the parameters become
// (increment, threshold, axis mask, 0).
class SnapPosOperator : public QuvLink::Operator
{
public:
    SnapPosOperator() : Operator(20) {}
    void setParameters(float x, float y, float z, float w) override;
    void apply(osg::Matrixd& m) override;

private:
    int _axisMask = 7;
    double _increment = 0.0;
    double _threshold = -1.0;
};
