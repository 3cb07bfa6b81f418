#pragma once
// QuvUniform: the engine object behind a uniform id (object type 9), one
// typed scene-graph uniform, possibly an array, set and read element by
// element. Links drive it like a node (linkable type 6): a vec3 or vec4 as a
// position, a mat4 element (the mode) as a full transform; values cross in
// the engine's frame (z negated, orientations with x and y negated).
//
// Type codes: 1-4 bool to bvec4, 5-8 int to ivec4, 9-12 float to vec4,
// 13-15 mat2 to mat4; any other code gives the undefined type.

#include "core/Linkable.h"
#include "events/links/QuvLinkableCallbackSource.h"

#include <osg/Uniform>
#include <osg/ref_ptr>

class QuvUniform : public quv::Linkable, public QuvLinkableCallbackSource
{
public:
    // A new uniform named so, of the type code, with count elements (zeros).
    QuvUniform(const char* name, int typeCode, int count);

    // 9.
    int GetObjectType() const override { return 9; }
    // 6.
    int getLinkableType() const override { return 6; }
    // 1 (position) for vec3 and vec4, 7 for mat4, else 0.
    int getSourceType() const override;
    int getDestType() const override { return getSourceType(); }
    // (x, y, -z) of a vec3 or vec4 that is not an array, or the translation of
    // mat4 element mode; false for other types or a missing element.
    bool getPosition(float* xyz, int mode) override;
    void setPosition(float x, float y, float z, int mode) override;
    // The rotation of mat4 element mode as (-x, -y, z, w); false otherwise.
    bool getOrientation(float* xyzw, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;
    // The scale of mat4 element mode; false otherwise.
    bool getScale(float* xyz, int mode) override;
    void setScale(float x, float y, float z, int mode) override;

    // Set element index from as many values as the type has components
    // (mat2 4, mat3 9, mat4 16 floats); false for a type of another family
    // (bool, int, float with vectors and matrices) or an index outside the array.
    bool setBoolElement(int index, const bool* values);
    bool setIntElement(int index, const int* values);
    bool setFloatElement(int index, const float* values);
    // Read element index into out; its component count, 0 (out untouched)
    // for another family or an index outside the array. The float read lets
    // the links writing the uniform run first.
    int getBoolElement(int index, bool* out) const;
    int getIntElement(int index, int* out) const;
    int getFloatElement(int index, float* out);

    // A new scene-graph uniform of the name sharing the value array; the
    // same name keeps the object. State sets keep the old object.
    void setName(const char* name);
    // Removes the scene-graph uniform from every state set holding it.
    void unapply();

    // The scene-graph uniform (never null).
    osg::Uniform* getUniform() const { return _uniform.get(); }

    // The GL type of a type code; the undefined type for an unknown code.
    static osg::Uniform::Type uniformTypeToGL(int typeCode);
    // The type code of a GL type; -1 outside the table.
    static int uniformTypeFromGL(osg::Uniform::Type type);

protected:
    ~QuvUniform() override = default;

private:
    // The first array slot of the element, or -1 when the index is outside.
    int firstSlot(int index) const;
    int components() const;
    template <class Array, class T>
    bool setElement(Array* array, int index, const T* values);
    template <class Array, class T>
    int getElement(const Array* array, int index, T* out) const;
    // Hands the change to the cluster; whether to apply it here.
    bool forward(int channel, int mode, float x, float y, float z, float w);
    bool readMatrix(int element, osg::Matrixf& matrix);

    osg::ref_ptr<osg::Uniform> _uniform;
};
