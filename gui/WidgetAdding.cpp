#include "gui/WidgetAdding.h"

#include "core/Quv.h"
#include "scene/QuvNode.h"

#include <string>

int addWidget(Quv& engine, QuvNode* widget, int index, int parent)
{
    osg::ref_ptr<QuvNode> held = widget;
    return engine.AddNode(held.get(), index, parent);
}

void applyWidgetPictures(Quv& engine, int id, const WidgetPicture* pictures, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string file = engine.Option_Get(pictures[i].option, pictures[i].file);
        engine.GUI_SetTexture(id, file.c_str(), pictures[i].subNode);
    }
}
