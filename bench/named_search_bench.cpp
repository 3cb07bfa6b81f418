// Cost of one named sub-node search over a model of 100,000 nodes: a name
// carried only by the last node (the whole graph is compared), and the empty
// name with descend (every node and drawable handed to the operation).

#include "scene/NamedNodeVisitor.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kNodes = 100000;

// A tree of groups, ten children each, named "n<index>" in creation order;
// every tenth leaf is a geode with one drawable.
osg::ref_ptr<osg::Group> makeModel()
{
    std::vector<osg::ref_ptr<osg::Group>> nodes;
    nodes.reserve(kNodes);
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->setName("n0");
    nodes.push_back(root);
    for (int i = 1; i < kNodes; ++i)
    {
        osg::ref_ptr<osg::Group> node;
        if (i % 10 == 0)
        {
            osg::ref_ptr<osg::Geode> geode = new osg::Geode;
            geode->addDrawable(new osg::Geometry);
            node = geode;
        }
        else
            node = new osg::Group;
        node->setName("n" + std::to_string(i));
        nodes[(i - 1) / 10]->addChild(node);
        nodes.push_back(node);
    }
    return root;
}

class CountingVisitor : public quvosg::NamedNodeVisitor
{
public:
    CountingVisitor(const std::string& name, unsigned flags) : quvosg::NamedNodeVisitor(name, flags) {}
    bool handleNode(osg::Node&) override { return ++count, true; }
    bool handleDrawable(osg::Drawable&) override { return ++count, true; }
    long count = 0;
};

void search(benchmark::State& state, const std::string& name, unsigned flags)
{
    osg::ref_ptr<osg::Group> model = makeModel();
    long handled = 0;
    for (auto _ : state)
    {
        CountingVisitor visitor(name, flags);
        visitor.visit(*model);
        handled = visitor.count;
    }
    state.counters["handled"] = static_cast<double>(handled);
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_SearchLastNode(benchmark::State& state) { search(state, "n" + std::to_string(kNodes - 1), 0x4); }
void BM_SearchEverything(benchmark::State& state) { search(state, "", 0x4); }

BENCHMARK(BM_SearchLastNode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEverything)->Unit(benchmark::kMillisecond);

} // namespace
