#include "render/QuvWindow.h"

#include "render/QuvScene.h"

QuvWindow::QuvWindow(int view) : _view(view) {}

QuvWindow::~QuvWindow() = default;

QuvScene* QuvWindow::GetScene(int eye) const { return eye == 2 ? _right.get() : _left.get(); }

void QuvWindow::SetScene(QuvScene* scene, int mode)
{
    if (mode & 1)
        _left = scene;
    if (mode & 2)
        _right = scene;
}
