#include "render/quvosg/RenderStage.h"

#include "render/quvosg/RenderStageAttribute.h"

#include <osg/DisplaySettings>
#include <osg/State>

namespace quvosg {

namespace {

using StageStack = std::vector<osgUtil::RenderStage*>;

std::vector<StageStack>& stageTable()
{
    static std::vector<StageStack> table(osg::DisplaySettings::instance()->getMaxNumberOfGraphicsContexts());
    return table;
}

unsigned int contextOf(const osg::RenderInfo& renderInfo)
{
    return renderInfo.getState() ? renderInfo.getState()->getContextID() : 0;
}

} // namespace

RenderStage::RenderStage() = default;

RenderStage::RenderStage(const RenderStage& other, const osg::CopyOp& copyop) : osgUtil::RenderStage(other, copyop)
{
}

RenderStage::~RenderStage() = default;

void RenderStage::draw(osg::RenderInfo& renderInfo, osgUtil::RenderLeaf*& previous)
{
    const unsigned int contextID = contextOf(renderInfo);
    StageStack& stack = getRenderStageStack(contextID);
    if (!stack.empty() && stack.back() == this)
    {
        osgUtil::RenderStage::draw(renderInfo, previous);
        return;
    }
    stack.push_back(this);
    osgUtil::RenderStage::draw(renderInfo, previous);
    // Drawing may have grown the table, so the reference above may be stale.
    StageStack& after = getRenderStageStack(contextID);
    if (!after.empty())
        after.pop_back();
}

std::vector<osgUtil::RenderStage*>& getRenderStageStack(unsigned int contextID)
{
    std::vector<StageStack>& table = stageTable();
    if (contextID >= table.size())
        table.resize(contextID + 1);
    return table[contextID];
}

osgUtil::RenderStage* getCurrentRenderStage(osg::State& state)
{
    StageStack& stack = getRenderStageStack(state.getContextID());
    if (!stack.empty())
        return stack.back();
    auto* attribute = dynamic_cast<const RenderStageAttribute*>(state.getLastAppliedAttribute(RenderStageAttribute::TYPE));
    return attribute ? attribute->renderStage : nullptr;
}

osgUtil::RenderStage* getFrameBufferRenderStage(osg::State& state)
{
    StageStack& stack = getRenderStageStack(state.getContextID());
    for (auto stage = stack.rbegin(); stage != stack.rend(); ++stage)
    {
        if ((*stage)->getFrameBufferObject())
            return *stage;
    }
    return nullptr;
}

} // namespace quvosg
