#pragma once
// quvosg::MatrixUniformUpdateCallback: a cull callback that keeps mat4
// uniforms equal to its node's world matrix (optionally inverted), times a
// fixed offset: projected-texture and light matrices. The matrix is computed
// once per frame, by the first cull of the frame that reaches the node (with
// several windows or eyes, the first one decides). Callers find a
// particular instance by its object name.

#include <osg/Matrixd>
#include <osg/NodeCallback>
#include <osg/Uniform>

#include <set>

namespace quvosg {

class MatrixUniformUpdateCallback : public osg::NodeCallback
{
public:
    // Inverts the world matrix when `invert` is non-zero; identity offset, no uniforms.
    explicit MatrixUniformUpdateCallback(int invert = 0);
    // Copies invert flag, offset and uniforms; the copy computes afresh in its first frame.
    MatrixUniformUpdateCallback(const MatrixUniformUpdateCallback& other, const osg::CopyOp& copyop);

    META_Object(quvosg, MatrixUniformUpdateCallback)

    // Sets the offset post-multiplied onto the world matrix.
    void setMatrix(const osg::Matrixd& matrix) { offset = matrix; }
    // The offset.
    const osg::Matrixd& getMatrix() const { return offset; }
    // Adds a uniform to keep up to date; one already present is not added twice.
    void addUniform(osg::Uniform* uniform);
    // The uniforms kept up to date.
    const std::set<osg::ref_ptr<osg::Uniform>>& getUniforms() const { return uniforms; }

    // Once per frame number (and only with uniforms): sets every uniform to
    // the node path's world matrix, inverted when asked, times the offset.
    // Traverses on in every case.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    int invert;  // non-zero: write the inverse world matrix

protected:
    ~MatrixUniformUpdateCallback() override;

private:
    int lastFrame = -1;
    osg::Matrixd offset;
    std::set<osg::ref_ptr<osg::Uniform>> uniforms;
};

} // namespace quvosg
