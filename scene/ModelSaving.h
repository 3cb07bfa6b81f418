#pragma once
// SaveModelVisitor: takes the engine's run-time additions off a model before
// it is written (cull and compute-bound callbacks, texture-matrix animation
// callbacks, composer attributes of types 2000 and 2001 and effect
// attributes) and can put every one back afterwards. The saver runs it over
// the copy it writes, so the model itself is never stripped. One visitor
// serves one graph; it touches only that graph.

#include "scene/BaseVisitor.h"

#include <osg/StateAttribute>
#include <osg/ref_ptr>

#include <map>
#include <vector>

namespace osg {
class TexMat;
} // namespace osg
namespace quv {
class TexMatAnimationPathCallback;
}

class SaveModelVisitor : public quvosg::BaseVisitor
{
public:
    SaveModelVisitor();

    using quvosg::BaseVisitor::apply;
    void apply(osg::Geode& geode) override;
    void apply(osg::Node& node) override;

    // Puts back what was taken off: texture-matrix callbacks, attributes, cull
    // callbacks, compute-bound callbacks, in that order.
    void restore();

private:
    struct TakenAttribute
    {
        osg::ref_ptr<osg::StateAttribute> attribute;
        osg::StateAttribute::OverrideValue value;
        osg::ref_ptr<osg::StateSet> stateSet;
    };

    void prepareNode(osg::Node& node);
    void prepareStateSet(osg::StateSet& stateSet);
    void takeAttribute(osg::StateSet& stateSet, osg::StateAttribute::Type type);

    std::map<osg::ref_ptr<osg::TexMat>, osg::ref_ptr<quv::TexMatAnimationPathCallback>> _texMatCallbacks;
    std::vector<TakenAttribute> _attributes;
    std::map<osg::ref_ptr<osg::Node>, osg::ref_ptr<osg::Callback>> _cullCallbacks;
    std::map<osg::ref_ptr<osg::Node>, osg::ref_ptr<osg::Node::ComputeBoundingSphereCallback>> _boundCallbacks;
};
