#include "render/PickDrawingOrder.h"

#include <osg/StateSet>

#include <map>

namespace {

using Hit = osgUtil::LineSegmentIntersector::Intersection;

// A hit and how far down its node path the ordering has come.
struct Entry
{
    std::size_t position;
    const Hit* hit;

    const osg::NodePath& path() const { return hit->nodePath; }
    bool atEnd() const { return position >= path().size(); }
    osg::Node* node() const { return atEnd() ? nullptr : path()[position]; }
};

using Entries = std::vector<Entry>;

// The first node of every path is the root the pick started from: it is the
// same for all hits and is skipped.
constexpr std::size_t kFirstCompared = 1;

void append(Entries& out, const Entries& group) { out.insert(out.end(), group.begin(), group.end()); }

Entries sortByChildOrder(Entries entries)
{
    for (;;)
    {
        const Entry& first = entries.front();
        if (first.atEnd())
            return entries;
        osg::Node* node = first.node();
        bool same = true;
        for (const Entry& entry : entries)
            same = same && entry.node() == node;
        if (!same)
            break;
        for (Entry& entry : entries)
            ++entry.position;
    }
    const Entry& first = entries.front();
    osg::Node* parentNode = first.position > 0 ? first.path()[first.position - 1] : nullptr;
    osg::Group* parent = parentNode ? parentNode->asGroup() : nullptr;
    if (!parent)
        return entries;
    // Keyed by the child index where the paths part; a path that ends at
    // the parent keys before every child.
    std::map<long, Entries> children;
    for (const Entry& entry : entries)
    {
        const long key = entry.atEnd() ? -1L : static_cast<long>(parent->getChildIndex(entry.node()));
        children[key].push_back(Entry{entry.position + 1, entry.hit});
    }
    Entries out;
    for (auto& child : children)
        append(out, child.second.size() >= 2 ? sortByChildOrder(child.second) : child.second);
    return out;
}

Entries sortByRenderBin(const Entries& entries)
{
    std::map<int, Entries> bins;
    Entries unbinned;
    for (const Entry& entry : entries)
    {
        bool binned = false;
        for (std::size_t i = entry.position; i < entry.path().size() && !binned; ++i)
        {
            const osg::StateSet* state = entry.path()[i] ? entry.path()[i]->getStateSet() : nullptr;
            if (state && state->getRenderBinMode() != osg::StateSet::INHERIT_RENDERBIN_DETAILS)
            {
                bins[state->getBinNumber()].push_back(Entry{i + 1, entry.hit});
                binned = true;
            }
        }
        if (!binned)
            unbinned.push_back(Entry{kFirstCompared, entry.hit});
    }
    Entries out;
    auto appendBin = [&out](const Entries& bin) { append(out, bin.size() >= 2 ? sortByRenderBin(bin) : bin); };
    for (const auto& bin : bins)
        if (bin.first < 0)
            appendBin(bin.second);
    append(out, unbinned.size() >= 2 ? sortByChildOrder(unbinned) : unbinned);
    for (const auto& bin : bins)
        if (bin.first >= 0)
            appendBin(bin.second);
    return out;
}

} // namespace

std::vector<const Hit*> orderByDrawing(const osgUtil::LineSegmentIntersector::Intersections& hits)
{
    Entries entries;
    for (const Hit& hit : hits)
        entries.push_back(Entry{kFirstCompared, &hit});
    if (entries.size() >= 2)
        entries = sortByRenderBin(entries);
    std::vector<const Hit*> order;
    for (const Entry& entry : entries)
        order.push_back(entry.hit);
    return order;
}
