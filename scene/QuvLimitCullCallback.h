#pragma once
// QuvLimitCullCallback: the cull callback a node installs on its transform that
// draws the node at most once per frame or once per window per frame, or only
// outside or only inside render-to-texture nodes. A node whose cull stops here
// is neither culled nor drawn for that view, nor is anything below it.

#include <osg/NodeCallback>

#include <set>

class QuvLimitCullCallback : public osg::NodeCallback
{
public:
    // Limit bits.
    static constexpr int ONCE_PER_FRAME = 1;
    static constexpr int ONCE_PER_WINDOW = 2;
    // Not in the main views, nor in render nodes whose flag is set.
    static constexpr int NOT_IN_MAIN_VIEWS = 4;
    // Not in render nodes whose flag is clear (main views still draw).
    static constexpr int NOT_IN_CLEAR_RENDER_NODES = 8;

    QuvLimitCullCallback() = default;
    // Copies the bits; the per-frame record starts empty.
    QuvLimitCullCallback(const QuvLimitCullCallback& other, const osg::CopyOp& copyop);

    META_Object(quv, QuvLimitCullCallback)

    // Traverses unless a limit bit rules this cull out.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    int limitBits = 0;
    // The frame number of the previous cull.
    unsigned lastFrame = 0;
    // The windows that drew the node in the current frame.
    std::set<int> windowsDrawn;

protected:
    ~QuvLimitCullCallback() override = default;

private:
    // False when bit 2 rules out a second cull in the same window.
    bool firstInWindow(osg::NodeVisitor* visitor, bool newFrame);
};
