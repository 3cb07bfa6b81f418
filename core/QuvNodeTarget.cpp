#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvWindow.h"
#include "scene/QuvNode.h"

namespace {
constexpr int kCanvasNodeKind = 19;
} // namespace

bool Quv::resolveNodeTarget(int& index, int& parentCode)
{
    QuvContext& context = QuvEngineState::get().context();
    if (parentCode == -8 || parentCode == -7)
    {
        QuvWindow* window = context.windows.get(index);
        QuvNode* canvas = window ? context.nodes.get(window->GetDefaultCanvas()) : nullptr;
        if (canvas && canvas->GetType() == kCanvasNodeKind)
        {
            parentCode = canvas->GetID();
            return true;
        }
        parentCode = parentCode == -8 ? -3 : -4;
    }
    if (parentCode >= -6 && parentCode <= -4)
        return context.windows.valid(index);
    return context.scenes.valid(index);
}
