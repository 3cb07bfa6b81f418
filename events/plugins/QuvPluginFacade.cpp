#include "core/Quv.h"

// Stand-in: sensor, image-generator and extension plug-ins are not built yet.
void Quv::Plugin_Update(const quv::Event&) {}
