#pragma once
// Shared pieces of the scene-graph extension tests: a scene view culled
// without GL, test geometry and a look at what a cull produced.

#include "render/quvosg/SceneView.h"

#include <osg/FrameStamp>
#include <osg/Geode>
#include <osg/Group>
#include <osg/ShapeDrawable>
#include <osg/Uniform>
#include <osgUtil/RenderBin>
#include <osgUtil/RenderLeaf>
#include <osgUtil/StateGraph>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quvtest {

// A geode holding a sphere.
inline osg::Geode* makeSphere(const osg::Vec3& centre, float radius)
{
    osg::Geode* geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Sphere(centre, radius)));
    return geode;
}

// Every render leaf of a bin and its sub-bins.
inline void collectLeaves(const osgUtil::StateGraph* graph, std::vector<const osgUtil::RenderLeaf*>& leaves)
{
    for (const auto& leaf : graph->_leaves)
        leaves.push_back(leaf.get());
    for (const auto& child : graph->_children)
        collectLeaves(child.second.get(), leaves);
}

inline std::vector<const osgUtil::RenderLeaf*> collectLeaves(osgUtil::RenderBin* bin)
{
    std::vector<const osgUtil::RenderLeaf*> leaves;
    for (osgUtil::StateGraph* graph : bin->getStateGraphList())
        collectLeaves(graph, leaves);
    for (const auto& leaf : bin->getRenderLeafList())
        leaves.push_back(leaf);
    for (const auto& child : bin->getRenderBinList())
    {
        std::vector<const osgUtil::RenderLeaf*> more = collectLeaves(child.second.get());
        leaves.insert(leaves.end(), more.begin(), more.end());
    }
    return leaves;
}

// The leaf that draws a drawable of the geode; null when it was not culled in.
inline const osgUtil::RenderLeaf* leafOf(osgUtil::RenderBin* bin, const osg::Geode* geode)
{
    for (const osgUtil::RenderLeaf* leaf : collectLeaves(bin))
    {
        if (leaf->getDrawable() == geode->getDrawable(0))
            return leaf;
    }
    return nullptr;
}

inline osg::Matrixd uniformMatrix(const osg::StateSet* stateSet, const char* name)
{
    osg::Matrixf value;
    const osg::Uniform* uniform = stateSet ? stateSet->getUniform(name) : nullptr;
    EXPECT_TRUE(uniform && uniform->get(value)) << name;
    return osg::Matrixd(value);
}

inline osg::Vec2f uniformVec2(const osg::StateSet* stateSet, const char* name)
{
    osg::Vec2f value;
    const osg::Uniform* uniform = stateSet ? stateSet->getUniform(name) : nullptr;
    EXPECT_TRUE(uniform && uniform->get(value)) << name;
    return value;
}

inline void expectMatrixNear(const osg::Matrixd& actual, const osg::Matrixd& expected, double tolerance = 1e-4)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual(row, column), expected(row, column),
                        tolerance * std::max(1.0, std::abs(expected(row, column))))
                << "(" << row << ", " << column << ")";
}

// A quvosg::SceneView over a root group, culled frame by frame without GL.
class SceneViewFixture : public ::testing::Test
{
protected:
    SceneViewFixture()
        : view(new quvosg::SceneView), root(new osg::Group), frameStamp(new osg::FrameStamp)
    {
        view->setViewport(new osg::Viewport(0.0, 0.0, 640.0, 480.0));
        view->setProjectionMatrixAsPerspective(60.0, 640.0 / 480.0, 1.0, 1000.0);
        view->setViewMatrix(osg::Matrixd::identity());
        view->setFrameStamp(frameStamp.get());
        view->setSceneData(root.get());
    }

    // Culls one frame (a new frame number each time).
    void cull()
    {
        frameStamp->setFrameNumber(frameStamp->getFrameNumber() + 1);
        view->cull();
    }

    osgUtil::RenderStage* rootStage() { return view->getRenderStage(); }

    osg::ref_ptr<quvosg::SceneView> view;
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::FrameStamp> frameStamp;
};

} // namespace quvtest
