// The facade members of text nodes.

#include "core/Quv.h"

#include "scene/QuvFacadeLookup.h"
#include "scene/QuvText.h"

namespace {

// The drawable of the text node of the id; null for any other id.
osgText::TextBase* findTextDrawable(int id)
{
    QuvNode* node = quvFindNode(id);
    auto* text = node && node->GetType() == 1 ? dynamic_cast<QuvText*>(node) : nullptr;
    return text ? text->getDrawable() : nullptr;
}

} // namespace

void Quv::Text_SetThickness(int id, float thickness)
{
    osgText::TextBase* drawable = findTextDrawable(id);
    if (!drawable)
        return;
    osgText::Style* style = drawable->getOrCreateStyle();
    if (style->getThicknessRatio() == thickness)
        return;
    style->setThicknessRatio(thickness);
    drawable->update();
}

float Quv::Text_GetThickness(int id)
{
    osgText::TextBase* drawable = findTextDrawable(id);
    return drawable ? drawable->getOrCreateStyle()->getThicknessRatio() : 0.0f;
}
