#pragma once
// QuvWindowCullCallback: the cull callback a node installs on its transform that
// draws the node only in, or everywhere but, a list of windows (ids). A
// removed window leaves every list (IdListCullCallback::forget).

#include "scene/IdListCullCallback.h"

class QuvWindowCullCallback : public IdListCullCallback<QuvWindowCullCallback>
{
public:
    QuvWindowCullCallback() = default;
    // Copies the exception flag, the mode and the list; registered too.
    QuvWindowCullCallback(const QuvWindowCullCallback& other, const osg::CopyOp& copyop)
        : osg::Object(other, copyop), osg::Callback(other, copyop), IdListCullCallback(other, copyop),
          renderNodeException(other.renderNodeException)
    {
    }

    META_Object(quv, QuvWindowCullCallback)

    // Traverses unless the window the visitor culls for is ruled out; a
    // visitor of no window passes.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    // When set, render nodes whose flag is clear draw the node whatever the list.
    bool renderNodeException = false;

protected:
    ~QuvWindowCullCallback() override = default;
};
