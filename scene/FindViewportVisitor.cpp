#include "scene/FindViewportVisitor.h"

#include "render/quvosg/MonoView.h"

#include <osg/Camera>

FindViewportVisitor::FindViewportVisitor(osg::Viewport& target)
    : quvosg::BaseVisitor(TRAVERSE_PARENTS), _target(target)
{
}

void FindViewportVisitor::apply(osg::Node& node)
{
    if (!found)
        traverse(node);
}

void FindViewportVisitor::apply(osg::Camera& camera)
{
    if (found)
        return;
    const osg::Viewport* viewport = camera.getViewport();
    if (!viewport)
    {
        traverse(camera);
        return;
    }
    found = true;
    _target.setViewport(viewport->x(), viewport->y(), viewport->width(), viewport->height());
    int width = 0;
    int height = 0;
    if (quvosg::getMonoViewportSize(&camera, width, height))
        _target.setViewport(viewport->x(), viewport->y(), width, height);
}

bool containsViewport(osg::Node* node, osg::Viewport& target)
{
    if (!node)
        return false;
    FindViewportVisitor visitor(target);
    node->accept(visitor);
    return visitor.found;
}
