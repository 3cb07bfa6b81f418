// The slider and progress-bar members of the facade.

#include "core/Quv.h"

#include "gui/QuvProgressBar.h"
#include "gui/QuvSlider.h"
#include "gui/WidgetAdding.h"
#include "scene/QuvFacadeLookup.h"

namespace {

// In this order: the empty picture goes last onto the empty geometry, below
// the bar geode that the first picture clears.
const WidgetPicture kSliderPictures[] = {
    {"slider_bar_active", "quv.theme.slider.bar", "images/theme/slider_back.png"},
    {"slider_tick_active", "quv.theme.slider.tick", "images/theme/slider_tick.png"},
    {"slider_bar_inactive", "quv.theme.slider.bar.inactive", "images/theme/slider_back_inactive.png"},
    {"slider_tick_inactive", "quv.theme.slider.tick.inactive", "images/theme/slider_tick_inactive.png"},
    {"slider_bar_empty", "quv.theme.slider.bar.empty", "images/theme/slider_back_inactive.png"},
};

QuvSlider* findSlider(int id)
{
    QuvNode* node = quvFindNode(id);
    return node && node->GetType() == 7 ? dynamic_cast<QuvSlider*>(node) : nullptr;
}

QuvProgressBar* findProgressBar(int id)
{
    QuvNode* node = quvFindNode(id);
    return node && node->GetType() == 10 ? dynamic_cast<QuvProgressBar*>(node) : nullptr;
}

} // namespace

int Quv::AddSlider(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const int id = addWidget(*this, new QuvSlider, index, parent);
    if (id >= 0)
        applyWidgetPictures(*this, id, kSliderPictures);
    return id;
}

void Quv::Slider_SetTickPos(int id, float position)
{
    if (QuvSlider* slider = findSlider(id))
        slider->setTickPos(position);
}

float Quv::Slider_GetTickPos(int id)
{
    QuvSlider* slider = findSlider(id);
    return slider ? slider->getTickPos() : 0.0f;
}

void Quv::Slider_SetTickSize(int id, float x, float y)
{
    if (QuvSlider* slider = findSlider(id))
        slider->setTickSize(x, y);
}

void Quv::Slider_SetMargin(int id, float margin)
{
    if (QuvSlider* slider = findSlider(id))
        slider->setMargin(margin);
}

bool Quv::Slider_Dragging(int id)
{
    QuvSlider* slider = findSlider(id);
    return slider && slider->getDragging();
}

void Quv::Slider_SetBackgroundPic(int id, const char* file) { GUI_SetTexture(id, file, "slider_bar"); }

void Quv::Slider_SetTickPic(int id, const char* file) { GUI_SetTexture(id, file, "slider_tick"); }

int Quv::AddProgressBar(int index, int parent, const char* label)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    return addWidget(*this, new QuvProgressBar(label), index, parent);
}

void Quv::ProgressBar_SetProgress(int id, float progress)
{
    if (QuvProgressBar* bar = findProgressBar(id))
        bar->setProgress(progress);
}

float Quv::ProgressBar_GetProgress(int id)
{
    QuvProgressBar* bar = findProgressBar(id);
    return bar ? bar->getProgress() : 0.0f;
}
