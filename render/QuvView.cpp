#include "render/QuvView.h"

#include "render/QuvScene.h"

QuvView::QuvView() = default;

QuvView::~QuvView() = default;

void QuvView::SetScene(QuvScene* scene, int which)
{
    if (!scene)
        return;
    if (which & 1)
        _left = scene;
    if (which & 2)
        _right = scene;
}
