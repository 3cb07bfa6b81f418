#include "render/WindowRoot.h"

#include "render/QuvScene.h"
#include "render/QuvWindow.h"
#include "render/QuvWindowPickSurface.h"

osg::ref_ptr<QuvPickSurface> WindowRoot::createPickSurface(const osg::NodePath& path)
{
    if (!_window)
        return nullptr;
    QuvScene* scene = _window->GetScene(1);
    for (const osg::Node* node : path)
    {
        const std::string& name = node ? node->getName() : std::string();
        if (name == "QuvWindow_Overlay" && _window->GetOverlayNode())
            return new QuvWindowPickSurface(_window, _window->GetOverlayNode(), -1, false);
        if (name == "QuvScene_Screen" && scene && scene->GetScreenRoot())
            return new QuvWindowPickSurface(_window, scene->GetScreenRoot(), -1, true);
        if (name == "QuvScene_World")
            break;
    }
    if (!scene)
        return nullptr;
    return new QuvWindowPickSurface(_window, scene->GetWorldRoot(), -1, false);
}
