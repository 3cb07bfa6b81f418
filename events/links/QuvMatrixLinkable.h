#pragma once
// QuvMatrixLinkable: mix-in of linkables that can be read and written as one
// matrix (16 floats, OpenSceneGraph's row order). Found by run-time type, so a
// linkable that offers it is read and driven whole rather than channel by
// channel. No data; the base bodies offer nothing.

class QuvMatrixLinkable
{
public:
    virtual ~QuvMatrixLinkable() = default;

    // Writes the matrix for the reference-frame mode; false (nothing written)
    // when the linkable cannot give one.
    virtual bool getMatrix(float* /*out16*/, int /*mode*/) { return false; }
    // Takes the matrix for the mode; false when the linkable did not take it.
    virtual bool setMatrix(const float* /*m16*/, int /*mode*/) { return false; }
};
