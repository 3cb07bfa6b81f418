#include "core/Quv.h"

// Stand-in: the cursor and mouse trap of the native window are not built yet.
void Quv::Mouse_SetVisible(int) {}
// Stand-in: the cursor and mouse trap of the native window are not built yet.
void Quv::Mouse_SetTrap(int) {}
// Stand-in: pointer scaling is not built yet.
void Quv::Mouse_SetScale(float, float) {}
// Stand-in: cursor auto-hide is not built yet.
void Quv::Mouse_SetAutoHideDelay(double) {}
// Stand-in: the native window cannot go fullscreen yet.
void Quv::Display_SetFullscreen(int) {}
// Stand-in: the screen recorder is not built yet.
bool Quv::Display_GetRecording() { return false; }
// Stand-in: the HTML viewer is not built yet.
void Quv::Display_HideHTML() {}
