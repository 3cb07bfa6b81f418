#pragma once
// QuvRenderNode: a node that renders a scene into textures (node kind 16).
// Stand-in: render nodes are not built yet; there are none to refresh.

class QuvRenderNode
{
public:
    // Render nodes whose attachments follow the window size refresh them.
    static void updateAll() {}
    // Render nodes with default multisampling rebuild their attachments.
    static void initAll() {}
};
