// Conversions between display, window and world coordinates, and the
// window's culling test.
// Stand-in: the conversions are not built yet; each answers false or zeros.

#include "render/QuvWindow.h"

#include <algorithm>

bool QuvWindow::DisplayToWindow(float, float, float& ox, float& oy, int, int) const
{
    ox = oy = -1.0f;
    return false;
}

bool QuvWindow::WindowToDisplay(float, float, float& ox, float& oy, int) const
{
    ox = oy = -1.0f;
    return false;
}

void QuvWindow::WorldToScreen(float, float, float, float* out3, int, int) const { std::fill(out3, out3 + 3, 0.0f); }

void QuvWindow::ScreenToWorld(float, float, float* out6, int, int) const { std::fill(out6, out6 + 6, 0.0f); }

bool QuvWindow::IsNodeCulled(QuvNode*, const char*, int) const { return false; }
