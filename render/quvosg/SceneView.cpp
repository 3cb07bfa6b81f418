#include "render/quvosg/SceneView.h"

#include "render/quvosg/AutoClipCollectOccludersVisitor.h"
#include "render/quvosg/RenderStage.h"

#include <osg/DisplaySettings>
#include <osgUtil/CullVisitor>
#include <osgUtil/StateGraph>

namespace quvosg {

SceneView::SceneView() : osgUtil::SceneView(new osg::DisplaySettings)
{
    setDefaults(0);
    setCollectOccludersVisitor(new AutoClipCollectOccludersVisitor);
    osg::ref_ptr<RenderStage> stage = new RenderStage;
    setRenderStage(stage.get());
    getCullVisitor()->setRenderStage(stage.get());
}

SceneView::SceneView(const SceneView& other, const osg::CopyOp& copyop) : osgUtil::SceneView(other, copyop)
{
}

SceneView::~SceneView() = default;

bool SceneView::cullStage(const osg::Matrixd& projection, const osg::Matrixd& modelview,
                          osgUtil::CullVisitor* cullVisitor, osgUtil::StateGraph* stateGraph,
                          osgUtil::RenderStage* renderStage, osg::Viewport* viewport)
{
    if (stateGraph && stateGraph->getStateSet())
        const_cast<osg::StateSet*>(stateGraph->getStateSet())->clear();
    if (renderStage)
        nameStage(*renderStage);
    return osgUtil::SceneView::cullStage(projection, modelview, cullVisitor, stateGraph, renderStage, viewport);
}

void SceneView::nameStage(osgUtil::RenderStage& stage)
{
    if (!stage.getName().empty())
        return;
    if (&stage == getRenderStageLeft())
        stage.setName(getName() + ".Left");
    else if (&stage == getRenderStageRight())
        stage.setName(getName() + ".Right");
    else
        stage.setName(getName());
}

void SceneView::draw()
{
    const unsigned int contextID = getState() ? getState()->getContextID() : 0;
    osgUtil::RenderStage* stage = getRenderStage();
    getRenderStageStack(contextID).push_back(stage);
    if (stage && stage->getName().empty())
        stage->setName(getName());
    if (stage && !stage->getViewport())
        stage->setViewport(getViewport());
    forgetBoundArrays();
    osgUtil::SceneView::draw();
    std::vector<osgUtil::RenderStage*>& stack = getRenderStageStack(contextID);
    if (!stack.empty())
        stack.pop_back();
}

void SceneView::forgetBoundArrays()
{
    osg::State* state = getState();
    if (!state || !state->getCurrentVertexArrayState())
        return;
    // The state skips binding an array whose address and modification count
    // match the last one bound. Between two draws a removed node can free its
    // arrays and a new node take the same addresses with the same counts, and
    // then draw from the old node's buffers: disabling every array clears what
    // the state remembers, and the first drawable binds its own again.
    state->lazyDisablingOfVertexAttributes();
    state->applyDisablingOfVertexAttributes();
}

} // namespace quvosg
