#include "scene/SetDrawOrderVisitor.h"

SetDrawOrderVisitor::SetDrawOrderVisitor(const std::string& name, unsigned options, int number, int kind)
    : StateSetVisitor(name, options), binNumber(number), binKind(kind), placeDetails(true)
{
}

SetDrawOrderVisitor::SetDrawOrderVisitor(const std::string& name, unsigned options)
    : StateSetVisitor(name, options), placeDetails(false)
{
    createStateSets = false;
}

const char* SetDrawOrderVisitor::binName(int binKind)
{
    switch (binKind)
    {
    case 1:
        return "DepthSortedBin";
    case 2:
        return "SORT_BACK_TO_FRONT";
    case 3:
        return "SORT_FRONT_TO_BACK";
    case 4:
        return "TraversalOrderBin";
    default:
        return "RenderBin";
    }
}

bool SetDrawOrderVisitor::handleStateSet(osg::StateSet& stateSet)
{
    stateSet.setRenderingHint(osg::StateSet::DEFAULT_BIN);
    return false;
}

void SetDrawOrderVisitor::fallbackStateSet(osg::StateSet& stateSet)
{
    if (!placeDetails)
        return;
    const auto mode = overrideValue ? osg::StateSet::OVERRIDE_RENDERBIN_DETAILS : osg::StateSet::USE_RENDERBIN_DETAILS;
    stateSet.setRenderBinDetails(binNumber, binName(binKind), mode);
}
