#include "core/QuvMousePointer.h"

namespace quvmouse {

namespace {
// Stand-in: pointer ballistics are not built yet; motion passes unchanged.
class RawPointer : public Pointer
{
public:
    void reset() override {}
    void move(int dx, int dy, int& x, int& y) override
    {
        x = dx;
        y = dy;
    }
};
} // namespace

Pointer* createPointer() { return new RawPointer; }

} // namespace quvmouse
