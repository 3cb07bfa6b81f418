#pragma once
// QuvUniform: the engine object behind a uniform id (object type 9), one
// typed scene-graph uniform, possibly an array, set element by element.
// Stand-in: reading elements, renaming and the link channels are not built yet.
//
// Type codes: 1-4 bool to bvec4, 5-8 int to ivec4, 9-12 float to vec4,
// 13-15 mat2 to mat4; any other code gives the undefined type.

#include "core/Object.h"

#include <osg/Uniform>
#include <osg/ref_ptr>

class QuvUniform : public quv::Object
{
public:
    // A new uniform named so, of the type code, with count elements (zeros).
    QuvUniform(const char* name, int typeCode, int count);

    // 9.
    int GetObjectType() const override { return 9; }

    // Set element index from as many values as the type has components; false
    // for a type of another family (bool, int, float with vectors and
    // matrices), true otherwise; an index outside the array changes nothing.
    bool setBoolElement(int index, const bool* values);
    bool setIntElement(int index, const int* values);
    bool setFloatElement(int index, const float* values);

    // The scene-graph uniform (never null).
    osg::Uniform* getUniform() const { return _uniform.get(); }

    // The GL type of a type code; the undefined type for an unknown code.
    static osg::Uniform::Type uniformTypeToGL(int typeCode);

protected:
    ~QuvUniform() override = default;

private:
    // The first array slot of the element, or -1 when the index is outside.
    int firstSlot(int index) const;
    // Writes one element's components into the array; true.
    template <class Array, class T>
    bool setElement(Array* array, int index, const T* values);

    osg::ref_ptr<osg::Uniform> _uniform;
    int _typeCode;
};
