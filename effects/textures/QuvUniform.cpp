#include "effects/textures/QuvUniform.h"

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

} // namespace

osg::Uniform::Type QuvUniform::uniformTypeToGL(int typeCode)
{
    static const osg::Uniform::Type types[] = {
        osg::Uniform::BOOL,       osg::Uniform::BOOL_VEC2,  osg::Uniform::BOOL_VEC3,  osg::Uniform::BOOL_VEC4,
        osg::Uniform::INT,        osg::Uniform::INT_VEC2,   osg::Uniform::INT_VEC3,   osg::Uniform::INT_VEC4,
        osg::Uniform::FLOAT,      osg::Uniform::FLOAT_VEC2, osg::Uniform::FLOAT_VEC3, osg::Uniform::FLOAT_VEC4,
        osg::Uniform::FLOAT_MAT2, osg::Uniform::FLOAT_MAT3, osg::Uniform::FLOAT_MAT4};
    return familyOf(typeCode) == NONE ? osg::Uniform::UNDEFINED : types[typeCode - 1];
}

QuvUniform::QuvUniform(const char* name, int typeCode, int count)
    : _uniform(new osg::Uniform(uniformTypeToGL(typeCode), name ? name : "", count < 1 ? 1 : count)),
      _typeCode(typeCode)
{
}

int QuvUniform::firstSlot(int index) const
{
    if (index < 0 || static_cast<unsigned>(index) >= _uniform->getNumElements())
        return -1;
    return index * static_cast<int>(osg::Uniform::getTypeNumComponents(_uniform->getType()));
}

template <class Array, class T>
bool QuvUniform::setElement(Array* array, int index, const T* values)
{
    const int slot = firstSlot(index);
    if (slot < 0 || !array)
        return true;
    const int components = osg::Uniform::getTypeNumComponents(_uniform->getType());
    for (int i = 0; i < components; ++i)
        (*array)[slot + i] = static_cast<typename Array::value_type>(values[i]);
    _uniform->dirty();
    return true;
}

// The scene graph keeps bool uniforms in its int array.
bool QuvUniform::setBoolElement(int index, const bool* values)
{
    return familyOf(_typeCode) == BOOL && setElement(_uniform->getIntArray(), index, values);
}

bool QuvUniform::setIntElement(int index, const int* values)
{
    return familyOf(_typeCode) == INT && setElement(_uniform->getIntArray(), index, values);
}

bool QuvUniform::setFloatElement(int index, const float* values)
{
    return familyOf(_typeCode) == FLOAT && setElement(_uniform->getFloatArray(), index, values);
}
