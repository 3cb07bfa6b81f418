#include "render/quvosg/MonoView.h"

#include <osg/Camera>
#include <osg/State>
#include <osg/Uniform>
#include <osg/ValueObject>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/SceneView>

namespace quvosg {

const osg::Matrixd* getInitialViewMatrix(osgUtil::CullVisitor* cullVisitor)
{
    if (!cullVisitor || !cullVisitor->getCurrentRenderBin())
        return nullptr;
    osgUtil::RenderStage* stage = cullVisitor->getCurrentRenderBin()->getStage();
    return stage ? stage->getInitialViewMatrix() : nullptr;
}

osg::Matrixd getMonoViewMatrix(osg::State& state)
{
    for (const osg::StateSet* stateSet : state.getStateSetStack())
    {
        const osg::Uniform* uniform = stateSet ? stateSet->getUniform(kMonoViewMatrix) : nullptr;
        osg::Matrixd matrix;
        if (uniform && uniform->getType() == osg::Uniform::FLOAT_MAT4 && uniform->get(matrix))
            return matrix;
    }
    return state.getInitialViewMatrix();
}

osg::Matrixd getMonoViewMatrix(osgUtil::CullVisitor* cullVisitor)
{
    osg::Matrixd matrix;
    if (!cullVisitor)
        return matrix;
    osgUtil::RenderStage* current =
        cullVisitor->getCurrentRenderBin() ? cullVisitor->getCurrentRenderBin()->getStage() : nullptr;
    if (current && current->getUserValue(kMonoViewMatrix, matrix))
        return matrix;
    osgUtil::RenderStage* root = cullVisitor->getRenderStage();
    if (root && root->getCamera())
    {
        if (!root->getCamera()->getUserValue(kMonoViewMatrix, matrix))
            matrix = root->getCamera()->getViewMatrix();
    }
    return matrix;
}

void setMonoViewMatrix(osgUtil::SceneView* sceneView, const osg::Matrixd& matrix)
{
    if (!sceneView)
        return;
    if (osg::StateSet* local = sceneView->getLocalStateSet())
    {
        local->getOrCreateUniform(kMonoViewMatrix, osg::Uniform::FLOAT_MAT4, 1)->set(matrix);
        local->getOrCreateUniform("quv_MonoViewMatrixInverse", osg::Uniform::FLOAT_MAT4, 1)
            ->set(osg::Matrixd::inverse(matrix));
    }
    if (sceneView->getCamera())
        sceneView->getCamera()->setUserValue(kMonoViewMatrix, matrix);
}

void setMonoViewportSize(osg::Object* object, int width, int height)
{
    if (!object)
        return;
    object->setUserValue("quv_MonoViewportWidth", width);
    object->setUserValue("quv_MonoViewportHeight", height);
}

bool getMonoViewportSize(const osg::Object* object, int& width, int& height)
{
    int w = 0, h = 0;
    if (!object || !object->getUserValue("quv_MonoViewportWidth", w) ||
        !object->getUserValue("quv_MonoViewportHeight", h))
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace quvosg
