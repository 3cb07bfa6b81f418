#include "core/Quv.h"

// Stand-in: links are not built yet, so there is nothing to evaluate.
void Quv::Link_Update(const quv::Event&) {}
