#pragma once
// What the widget facade members share: adding a new widget to the scene and
// putting its theme pictures on its sub-nodes.

#include <cstddef>

class Quv;
class QuvNode;

// One theme picture of a widget: the sub-node it goes on, the option naming
// its file and the file used when the option is not set.
struct WidgetPicture
{
    const char* subNode;
    const char* option;
    const char* file;
};

// Adds the new widget (held during the call) at the resolved target; its id,
// or -1.
int addWidget(Quv& engine, QuvNode* widget, int index, int parent);

// Puts the pictures on the widget in order, each file read from its option at
// this call (GUI_SetTexture: a file that does not load leaves its sub-node as
// it was).
void applyWidgetPictures(Quv& engine, int id, const WidgetPicture* pictures, std::size_t count);
template <std::size_t N>
void applyWidgetPictures(Quv& engine, int id, const WidgetPicture (&pictures)[N])
{
    applyWidgetPictures(engine, id, pictures, N);
}
