#pragma once
// QuvaneTexGen: texture-coordinate generation with the engine's own modes.
// Planes are always applied under a matrix of the engine's choosing: the
// state's initial view matrix for mode -3 (eye planes given in world
// coordinates stay fixed in the world), else the identity (planes in eye
// coordinates). Mode -2 computes its eye planes anew at each apply from the
// current projection, so every vertex gets its position on the screen (0 to 1,
// projective). Negative modes generate EYE_LINEAR. Uses the fixed-function
// matrix stack (compatibility context).
//
// Copies (clone, cloneType) stay engine texture generations with their mode.

#include <osg/TexGen>

class QuvTextureGen;

class QuvaneTexGen : public osg::TexGen
{
public:
    // Mode 0 (OpenGL mode EYE_LINEAR), planes of the identity.
    QuvaneTexGen() = default;
    // The record's mode (a negative one generates EYE_LINEAR) and planes.
    explicit QuvaneTexGen(const QuvTextureGen& record);
    QuvaneTexGen(const QuvaneTexGen& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The same engine and OpenGL mode with default planes.
    osg::Object* cloneType() const override;
    osg::Object* clone(const osg::CopyOp& copyop) const override;
    bool isSameKindAs(const osg::Object* object) const override;
    const char* libraryName() const override { return "quv"; }
    const char* className() const override { return "QuvaneTexGen"; }

    // The generation's order, then the engine mode.
    int compare(const osg::StateAttribute& other) const override;

    void apply(osg::State& state) const override;

    // The record's mode: an OpenGL generation mode, or -2, -3.
    int engineMode = 0;

protected:
    ~QuvaneTexGen() override = default;
};
