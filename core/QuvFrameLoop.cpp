#include "core/Quv.h"

// Stand-in: the input queue is not built yet, so there is nothing to deliver.
void Quv::Input_Update(const quv::Event&) {}

// Stand-in: windows, views and asynchronous loads are not updated yet.
void Quv::SceneGraph_Update(const quv::Event&) {}
