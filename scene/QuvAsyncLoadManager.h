#pragma once
// QuvAsyncLoadManager: loads models and images on a worker thread and
// finishes them on the main thread.
// Stand-in: asynchronous loading is not built yet; update has nothing to finish.

#include "core/Referenced.h"

class QuvAsyncLoadManager : public quv::Referenced
{
public:
    // The engine's manager, created on the first call and held until shutdown.
    static QuvAsyncLoadManager& get();
    // The manager when it exists, without creating it; null otherwise.
    static QuvAsyncLoadManager* find();
    // Finishes the loads that completed since the last frame.
    void update() {}
};
