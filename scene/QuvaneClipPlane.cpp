#include "scene/QuvaneClipPlane.h"

#include "render/quvosg/MonoView.h"

#include <osg/GL>
#include <osg/State>

QuvaneClipPlane::QuvaneClipPlane(unsigned planeNumber, double a, double b, double c, double d, int frame)
    : osg::ClipPlane(planeNumber, a, b, c, d), referenceFrame(frame)
{
}

QuvaneClipPlane::QuvaneClipPlane(const QuvaneClipPlane& other, const osg::CopyOp& copyop)
    : osg::ClipPlane(other, copyop), referenceFrame(other.referenceFrame), fixedMatrix(other.fixedMatrix),
      useFixedMatrix(other.useFixedMatrix)
{
}

osg::Object* QuvaneClipPlane::cloneType() const
{
    return new QuvaneClipPlane(getClipPlaneNum(), 0.0, 0.0, 0.0, 0.0, referenceFrame);
}

osg::Object* QuvaneClipPlane::clone(const osg::CopyOp& copyop) const
{
    return new QuvaneClipPlane(*this, copyop);
}

bool QuvaneClipPlane::isSameKindAs(const osg::Object* object) const
{
    return dynamic_cast<const QuvaneClipPlane*>(object) != nullptr;
}

int QuvaneClipPlane::compare(const osg::StateAttribute& other) const
{
    if (const int byPlane = osg::ClipPlane::compare(other))
        return byPlane;
    const auto& rhs = static_cast<const QuvaneClipPlane&>(other);
    COMPARE_StateAttribute_Parameter(referenceFrame)
    COMPARE_StateAttribute_Parameter(useFixedMatrix)
    return fixedMatrix.compare(rhs.fixedMatrix);
}

void QuvaneClipPlane::apply(osg::State& state) const
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    switch (referenceFrame)
    {
    case 0:
        glLoadMatrixd(state.getInitialViewMatrix().ptr());
        break;
    case 1:
        if (useFixedMatrix)
            glLoadMatrixd(fixedMatrix.ptr());
        break;
    case 2:
        glLoadMatrixd(
            (osg::Matrixd::inverse(quvosg::getMonoViewMatrix(state)) * state.getInitialViewMatrix()).ptr());
        break;
    case 3:
        glLoadIdentity();
        break;
    default:
        break;
    }
    osg::ClipPlane::apply(state);
    glPopMatrix();
}
