#pragma once
// quvosg::PassiveMatrixTransform: a matrix transform that culls as a plain
// group while its matrix is identity (and its frame relative), so that the
// many transforms the engine puts above models push no model-view matrix of
// their own until they are moved. Any matrix change dirties the bound, and
// recomputing the bound re-reads whether the matrix is identity.

#include <osg/MatrixTransform>

namespace quvosg {

class PassiveMatrixTransform : public osg::MatrixTransform
{
public:
    // Identity matrix, passive.
    PassiveMatrixTransform();
    // Copies the transform.
    PassiveMatrixTransform(const PassiveMatrixTransform& other,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new PassiveMatrixTransform(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new PassiveMatrixTransform(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const PassiveMatrixTransform*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvosg"; }
    const char* className() const override { return "PassiveMatrixTransform"; }

    // A cull visitor sees a group while passive and relative; everything else a matrix transform.
    void accept(osg::NodeVisitor& visitor) override;
    // Records whether the matrix is identity, then bounds as a transform does.
    osg::BoundingSphere computeBound() const override;

    // Whether the matrix was identity when the bound was last computed.
    bool isPassive() const { return passive; }

protected:
    ~PassiveMatrixTransform() override;

private:
    mutable bool passive = true;
};

} // namespace quvosg
