#pragma once
// The markers by which the loader recognises a model that is already in the
// engine's y-up frame: a user object "__QUVANE_EXPORT__" (the saver puts one
// on every saved root) or a node named "__QUVANE_YUP_XFORM__" or
// "__QUVANE_NODE__" (the rotation wrapper the loader makes), anywhere in the
// model.

#include "scene/BaseVisitor.h"

namespace quvmarkers {

constexpr const char* EXPORT = "__QUVANE_EXPORT__";
constexpr const char* YUP_XFORM = "__QUVANE_YUP_XFORM__";
constexpr const char* NODE = "__QUVANE_NODE__";
constexpr const char* LOAD_PROXY_NODE = "__LOAD_PROXY_NODE__";

} // namespace quvmarkers

// Looks for a marker; stops at the first and does not descend into a marked node.
class QuvaneCoordFrameVisitor : public quvosg::BaseVisitor
{
public:
    QuvaneCoordFrameVisitor();

    using quvosg::BaseVisitor::apply;
    void apply(osg::Node& node) override;

    // Whether a marker was met.
    bool found = false;
};
