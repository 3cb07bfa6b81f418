#pragma once
// QuvSwapBufferAction: the kind-1 hook action, the swap of the render
// surface's buffers at the end of a frame.

#include "events/plugins/QuvHook.h"

class QuvViewer;

class QuvSwapBufferAction : public quv::HookAction
{
public:
    explicit QuvSwapBufferAction(QuvViewer* viewer) : _viewer(viewer) {}
    int getType() const override { return 1; }
    // Swaps the viewer's render surface; the data pointer is not used.
    void execute(void* data) override;

private:
    QuvViewer* _viewer; // not counted: the viewer outlives the hook manager
};
