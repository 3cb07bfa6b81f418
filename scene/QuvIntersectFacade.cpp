#include "core/Quv.h"

#include "scene/QuvIntersectInfo.h"

// Stand-in: the line test is not built yet, so no segment hits anything.
bool Quv::Node_Intersect(int, int, std::list<QuvIntersectInfo>&, float, float, float, float, float, float, int)
{
    return false;
}
