#include "scene/NodeTransformSupply.h"

#include "scene/QuvTransform.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace {

// Enough that a batch fills several pages; at most this many transforms wait
// unused.
constexpr std::size_t kBatch = 64;

struct Supply
{
    std::mutex mutex;
    std::vector<QuvTransform*> ready; // unreferenced; handed out from `next` on
    std::size_t next = 0;
};

Supply& supply()
{
    // Never destroyed: transforms still waiting at exit would otherwise be
    // destroyed after the scene-graph library's own statics.
    static Supply* instance = new Supply;
    return *instance;
}

} // namespace

QuvTransform* quv::newNodeTransform()
{
    Supply& s = supply();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.next == s.ready.size())
    {
        s.ready.clear();
        s.next = 0;
        for (std::size_t i = 0; i < kBatch; ++i)
        {
            QuvTransform* transform = new QuvTransform;
            transform->reserveChildren(1);
            s.ready.push_back(transform);
        }
    }
    return s.ready[s.next++];
}
