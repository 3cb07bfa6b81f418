#pragma once
// A cull callback for a node of the scene: it counts the cull traversals that
// reach the node, and those that came while other script threads were let in
// (a bracket of the IntrudingYield was open).

#include "tests/support/IntrudingYield.h"

#include <osg/NodeCallback>

namespace quvtest {

class CullWatch : public osg::NodeCallback
{
public:
    explicit CullWatch(const IntrudingYield& others) : _others(others) {}
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override
    {
        ++culled;
        if (_others.open > 0)
            ++culledWithOthersIn;
        traverse(node, visitor);
    }
    int culled = 0;
    int culledWithOthersIn = 0;

private:
    const IntrudingYield& _others;
};

} // namespace quvtest
