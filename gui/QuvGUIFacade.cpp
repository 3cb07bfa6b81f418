// The widget, canvas, radio-group and theme members of the facade.
// Stand-in: no GUI nodes, canvases or theme yet; every member answers as for an unknown id.

#include "core/Quv.h"

#include "scene/QuvIntersectInfo.h"

int Quv::AddCheckbox(int, bool, int) { return -1; }
int Quv::AddToggleButton(int, int, const char*, const char*) { return -1; }
int Quv::AddButtonLabel(int, int, const char*) { return -1; }
int Quv::AddSlider(int, int) { return -1; }
int Quv::AddRadioButton(int, const char*, int) { return -1; }
int Quv::AddTextbox(int, int) { return -1; }
int Quv::AddProgressBar(int, int, const char*) { return -1; }
int Quv::AddDropList(int, int) { return -1; }
int Quv::AddTabGroup(int, int) { return -1; }
int Quv::AddGUIGroup(int, int) { return -1; }
int Quv::AddGUICanvas(int, int) { return -1; }

void Quv::Checkbox_SetUncheckPic(int, const char*) {}
void Quv::Checkbox_SetCheckPic(int, const char*) {}
int Quv::Checkbox_GetState(int) { return 0; }
void Quv::Checkbox_SetState(int, bool) {}
void Quv::ProgressBar_SetProgress(int, float) {}
float Quv::ProgressBar_GetProgress(int) { return 0.0f; }
void Quv::Slider_SetTickPos(int, float) {}
void Quv::Slider_SetTickSize(int, float, float) {}
float Quv::Slider_GetTickPos(int) { return 0.0f; }
void Quv::Slider_SetTickPic(int, const char*) {}
void Quv::Slider_SetBackgroundPic(int, const char*) {}
void Quv::Slider_SetMargin(int, float) {}
bool Quv::Slider_Dragging(int) { return false; }
void Quv::Textbox_SetCursorPos(int, int) {}
int Quv::Textbox_GetCursorPos(int) { return 0; }
void Quv::DropList_InsertItem(int, int, const char*) {}
void Quv::DropList_DeleteItem(int, int) {}
void Quv::DropList_SetSelection(int, int) {}
int Quv::DropList_GetSelection(int) { return 0; }
int Quv::DropList_GetNumItems(int) { return 0; }
const char* Quv::DropList_GetItemText(int, int) { return nullptr; }

void Quv::GUI_SetEnabled(int, int) {}
int Quv::GUI_GetEnabled(int) { return 0; }
void Quv::GUI_SetLength(int, float) {}
float Quv::GUI_GetLength(int) { return 0.0f; }
void Quv::GUI_SetFocus(int, bool) {}
bool Quv::GUI_GetFocus(int) { return false; }
bool Quv::GUI_GetHover(int) { return false; }
void Quv::GUI_SetModal(int, int) {}
int Quv::GUI_GetFocusedNode() { return -1; }
int Quv::GUI_GetModalNode() { return -1; }
void Quv::GUI_SetTheme(int, const QuvTheme*) {}

void Quv::Canvas_SetRenderWorldOverlay(int, int, int, float, float) {}
void Quv::Canvas_SetRenderWorld(int, int, int, float, float) {}
void Quv::Canvas_SetRenderScreenOrtho(int, int) {}
void Quv::Canvas_SetRenderScreenPerspective(int, float, int) {}
void Quv::Canvas_SetMouseStyle(int, int, int) {}
int Quv::Canvas_GetMouseStyle(int) { return 0; }
int Quv::Canvas_GetRenderMode(int) { return 0; }
int Quv::Canvas_SendMouseButtonEvent(int, int, int) { return 0; }
bool Quv::Canvas_Pick(int, float, float, int, int, std::list<QuvIntersectInfo>&) { return false; }
void Quv::Canvas_LineToCursor(int, float, float, float, float, float, float, int, bool, float*) {}

void Quv::Radio_GetGroups(std::list<std::string>&) {}
int Quv::Radio_GetSelected(const char*) { return -1; }
void Quv::Radio_GetButtons(const char*, std::list<int>&) {}

void Quv::Theme_GetColor(int, float*) {}
void Quv::Theme_SetColor(int, float, float, float, float) {}
void Quv::Theme_UpdateObjects() {}
