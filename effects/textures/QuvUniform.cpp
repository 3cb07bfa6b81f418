#include "effects/textures/QuvUniform.h"

#include "core/MatrixUtils.h"
#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"

#include <osg/StateSet>

#include <algorithm>
#include <vector>

namespace {

enum Family
{
    NONE,
    BOOL,
    INT,
    FLOAT
};

Family familyOf(int typeCode)
{
    if (typeCode >= 1 && typeCode <= 4)
        return BOOL;
    if (typeCode >= 5 && typeCode <= 8)
        return INT;
    if (typeCode >= 9 && typeCode <= 15)
        return FLOAT;
    return NONE;
}

const osg::Uniform::Type kTypes[] = {
    osg::Uniform::BOOL,       osg::Uniform::BOOL_VEC2,  osg::Uniform::BOOL_VEC3,  osg::Uniform::BOOL_VEC4,
    osg::Uniform::INT,        osg::Uniform::INT_VEC2,   osg::Uniform::INT_VEC3,   osg::Uniform::INT_VEC4,
    osg::Uniform::FLOAT,      osg::Uniform::FLOAT_VEC2, osg::Uniform::FLOAT_VEC3, osg::Uniform::FLOAT_VEC4,
    osg::Uniform::FLOAT_MAT2, osg::Uniform::FLOAT_MAT3, osg::Uniform::FLOAT_MAT4};

} // namespace

osg::Uniform::Type QuvUniform::uniformTypeToGL(int typeCode)
{
    return familyOf(typeCode) == NONE ? osg::Uniform::UNDEFINED : kTypes[typeCode - 1];
}

int QuvUniform::uniformTypeFromGL(osg::Uniform::Type type)
{
    const auto* found = std::find(std::begin(kTypes), std::end(kTypes), type);
    return found == std::end(kTypes) ? -1 : static_cast<int>(found - std::begin(kTypes)) + 1;
}

QuvUniform::QuvUniform(const char* name, int typeCode, int count)
    : _uniform(new osg::Uniform(uniformTypeToGL(typeCode), name ? name : "", count < 1 ? 1 : count))
{
}

int QuvUniform::components() const
{
    return static_cast<int>(osg::Uniform::getTypeNumComponents(_uniform->getType()));
}

int QuvUniform::firstSlot(int index) const
{
    if (index < 0 || static_cast<unsigned>(index) >= _uniform->getNumElements())
        return -1;
    return index * components();
}

template <class Array, class T>
bool QuvUniform::setElement(Array* array, int index, const T* values)
{
    const int slot = firstSlot(index);
    if (slot < 0 || !array)
        return false;
    for (int i = 0; i < components(); ++i)
        (*array)[slot + i] = static_cast<typename Array::value_type>(values[i]);
    _uniform->dirty();
    return true;
}

template <class Array, class T>
int QuvUniform::getElement(const Array* array, int index, T* out) const
{
    const int slot = firstSlot(index);
    if (slot < 0 || !array)
        return 0;
    for (int i = 0; i < components(); ++i)
        out[i] = static_cast<T>((*array)[slot + i]);
    return components();
}

// The scene graph keeps bool uniforms in its int array.
bool QuvUniform::setBoolElement(int index, const bool* values)
{
    return familyOf(uniformTypeFromGL(_uniform->getType())) == BOOL &&
           setElement(_uniform->getIntArray(), index, values);
}

bool QuvUniform::setIntElement(int index, const int* values)
{
    return familyOf(uniformTypeFromGL(_uniform->getType())) == INT && setElement(_uniform->getIntArray(), index, values);
}

bool QuvUniform::setFloatElement(int index, const float* values)
{
    return familyOf(uniformTypeFromGL(_uniform->getType())) == FLOAT &&
           setElement(_uniform->getFloatArray(), index, values);
}

int QuvUniform::getBoolElement(int index, bool* out) const
{
    if (familyOf(uniformTypeFromGL(_uniform->getType())) != BOOL)
        return 0;
    const osg::IntArray* array = _uniform->getIntArray();
    const int slot = firstSlot(index);
    if (slot < 0 || !array)
        return 0;
    for (int i = 0; i < components(); ++i)
        out[i] = (*array)[slot + i] != 0;
    return components();
}

int QuvUniform::getIntElement(int index, int* out) const
{
    if (familyOf(uniformTypeFromGL(_uniform->getType())) != INT)
        return 0;
    return getElement(_uniform->getIntArray(), index, out);
}

int QuvUniform::getFloatElement(int index, float* out)
{
    if (familyOf(uniformTypeFromGL(_uniform->getType())) != FLOAT)
        return 0;
    notifyRead();
    return getElement(_uniform->getFloatArray(), index, out);
}

void QuvUniform::setName(const char* name)
{
    const std::string newName = name ? name : "";
    if (newName == _uniform->getName())
        return;
    osg::ref_ptr<osg::Uniform> renamed = new osg::Uniform(_uniform->getType(), newName, _uniform->getNumElements());
    if (osg::FloatArray* floats = _uniform->getFloatArray())
        renamed->setArray(floats);
    else if (osg::IntArray* ints = _uniform->getIntArray())
        renamed->setArray(ints);
    else if (osg::UIntArray* uints = _uniform->getUIntArray())
        renamed->setArray(uints);
    _uniform = renamed;
}

void QuvUniform::unapply()
{
    const osg::Uniform::ParentList holders = _uniform->getParents();
    for (osg::StateSet* stateSet : holders)
        stateSet->removeUniform(_uniform.get());
}

// ---- Links ----

int QuvUniform::getSourceType() const
{
    switch (_uniform->getType())
    {
    case osg::Uniform::FLOAT_VEC3:
    case osg::Uniform::FLOAT_VEC4: return 1;
    case osg::Uniform::FLOAT_MAT4: return 7;
    default: return 0;
    }
}

bool QuvUniform::readMatrix(int element, osg::Matrixf& matrix)
{
    return element >= 0 && _uniform->getElement(static_cast<unsigned>(element), matrix);
}

bool QuvUniform::forward(int channel, int mode, float x, float y, float z, float w)
{
    return QuvGlobalState::get().forwardToCluster(QuvClusterTransformRecord{3, _id, channel, mode, {x, y, z, w}});
}

bool QuvUniform::getPosition(float* xyz, int mode)
{
    notifyRead();
    const osg::Uniform::Type type = _uniform->getType();
    if ((type == osg::Uniform::FLOAT_VEC3 || type == osg::Uniform::FLOAT_VEC4) && _uniform->getNumElements() == 1)
    {
        const osg::FloatArray& values = *_uniform->getFloatArray();
        xyz[0] = values[0];
        xyz[1] = values[1];
        xyz[2] = -values[2];
        return true;
    }
    osg::Matrixf matrix;
    if (type != osg::Uniform::FLOAT_MAT4 || !readMatrix(mode, matrix))
        return false;
    const osg::Vec3f t = matrix.getTrans();
    xyz[0] = t.x();
    xyz[1] = t.y();
    xyz[2] = -t.z();
    return true;
}

void QuvUniform::setPosition(float x, float y, float z, int mode)
{
    const osg::Uniform::Type type = _uniform->getType();
    const bool vector = type == osg::Uniform::FLOAT_VEC3 || type == osg::Uniform::FLOAT_VEC4;
    if (!vector && type != osg::Uniform::FLOAT_MAT4)
        return;
    if (!forward(0, mode, x, y, z, 0.0f))
        return;
    if (type == osg::Uniform::FLOAT_VEC3)
        _uniform->set(osg::Vec3f(x, y, -z));
    else if (type == osg::Uniform::FLOAT_VEC4)
        _uniform->set(osg::Vec4f(x, y, -z, 1.0f));
    else
    {
        osg::Matrixf matrix;
        if (!readMatrix(mode, matrix))
            return;
        matrix.setTrans(x, y, -z);
        _uniform->setElement(static_cast<unsigned>(mode), matrix);
    }
}

bool QuvUniform::getOrientation(float* xyzw, int mode)
{
    notifyRead();
    osg::Matrixf matrix;
    if (_uniform->getType() != osg::Uniform::FLOAT_MAT4 || !readMatrix(mode, matrix))
        return false;
    const osg::Quat q = MatrixUtils::getQuat(matrix);
    xyzw[0] = static_cast<float>(-q.x());
    xyzw[1] = static_cast<float>(-q.y());
    xyzw[2] = static_cast<float>(q.z());
    xyzw[3] = static_cast<float>(q.w());
    return true;
}

void QuvUniform::setOrientation(float x, float y, float z, float w, int mode)
{
    if (_uniform->getType() != osg::Uniform::FLOAT_MAT4 || !forward(1, mode, x, y, z, w))
        return;
    osg::Matrixf matrix;
    if (!readMatrix(mode, matrix))
        return;
    MatrixUtils::setRotation(matrix, osg::Quat(-x, -y, z, w));
    _uniform->setElement(static_cast<unsigned>(mode), matrix);
}

bool QuvUniform::getScale(float* xyz, int mode)
{
    notifyRead();
    osg::Matrixf matrix;
    if (_uniform->getType() != osg::Uniform::FLOAT_MAT4 || !readMatrix(mode, matrix))
        return false;
    const osg::Vec3f s = MatrixUtils::getScale(matrix);
    xyz[0] = s.x();
    xyz[1] = s.y();
    xyz[2] = s.z();
    return true;
}

void QuvUniform::setScale(float x, float y, float z, int mode)
{
    if (_uniform->getType() != osg::Uniform::FLOAT_MAT4 || !forward(2, mode, x, y, z, 0.0f))
        return;
    osg::Matrixf matrix;
    if (!readMatrix(mode, matrix))
        return;
    MatrixUtils::setScale(matrix, osg::Vec3f(x, y, z));
    _uniform->setElement(static_cast<unsigned>(mode), matrix);
}
