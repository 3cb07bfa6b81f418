#pragma once
// QuvLoadHandler: the engine's handler of model and image loads.
// Stand-in: loading is not built yet.

#include "core/Referenced.h"

class QuvLoadHandler : public quv::Referenced
{
};
