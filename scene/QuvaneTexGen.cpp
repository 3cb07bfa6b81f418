#include "scene/QuvaneTexGen.h"

#include "scene/QuvNode.h"

#include <osg/GL>
#include <osg/State>

QuvaneTexGen::QuvaneTexGen(const QuvTextureGen& record) : engineMode(record.mode)
{
    setMode(record.mode >= 0 ? static_cast<Mode>(record.mode) : EYE_LINEAR);
    setPlanesFromMatrix(osg::Matrixd(osg::Matrixf(record.matrix)));
}

QuvaneTexGen::QuvaneTexGen(const QuvaneTexGen& other, const osg::CopyOp& copyop)
    : osg::TexGen(other, copyop), engineMode(other.engineMode)
{
}

osg::Object* QuvaneTexGen::cloneType() const
{
    auto* copy = new QuvaneTexGen;
    copy->engineMode = engineMode;
    copy->setMode(getMode());
    return copy;
}

osg::Object* QuvaneTexGen::clone(const osg::CopyOp& copyop) const
{
    return new QuvaneTexGen(*this, copyop);
}

bool QuvaneTexGen::isSameKindAs(const osg::Object* object) const
{
    return dynamic_cast<const QuvaneTexGen*>(object) != nullptr;
}

int QuvaneTexGen::compare(const osg::StateAttribute& other) const
{
    if (const int byGeneration = osg::TexGen::compare(other))
        return byGeneration;
    const auto& rhs = static_cast<const QuvaneTexGen&>(other);
    COMPARE_StateAttribute_Parameter(engineMode)
    return 0;
}

void QuvaneTexGen::apply(osg::State& state) const
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (engineMode == -3)
        glLoadMatrixd(state.getInitialViewMatrix().ptr());
    else
        glLoadIdentity();
    if (engineMode == -2)
    {
        osg::ref_ptr<osg::TexGen> screen = new osg::TexGen(*this);
        screen->setPlanesFromMatrix(state.getProjectionMatrix() * osg::Matrixd::scale(0.5, 0.5, 1.0) *
                                    osg::Matrixd::translate(0.5, 0.5, 0.0));
        screen->osg::TexGen::apply(state);
    }
    else
        osg::TexGen::apply(state);
    glPopMatrix();
}
