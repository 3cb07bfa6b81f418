#include "events/plugins/QuvSwapBufferAction.h"

#include "render/QuvViewer.h"

void QuvSwapBufferAction::execute(void*) { _viewer->getRenderSurface()->swapBuffers(); }
