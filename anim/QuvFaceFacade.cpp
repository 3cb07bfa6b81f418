#include "core/Quv.h"

// Stand-in: talking faces are not built yet, so no node has a face binding.
void Quv::Face_Unlink(int) {}
