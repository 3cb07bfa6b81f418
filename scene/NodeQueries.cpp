#include "scene/NodeQueries.h"

#include "scene/BaseVisitor.h"
#include "scene/NamedNodeVisitor.h"
#include "scene/QuvNodeStats.h"
#include "scene/QuvObjectData.h"
#include "scene/UniqueNamedNodeVisitor.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/LightSource>
#include <osg/Notify>
#include <osg/Texture>
#include <osg/Transform>
#include <osg/UserDataContainer>
#include <osgUtil/Statistics>

#include <set>

namespace {

// Walking down: sets found at the first node that is in the set.
class CheckRecursiveGraph : public quvosg::BaseVisitor
{
public:
    explicit CheckRecursiveGraph(const std::set<osg::Node*>& nodes)
        : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _nodes(nodes)
    {
    }

    void apply(osg::Node& node) override
    {
        if (found)
            return;
        if (_nodes.count(&node))
        {
            found = true;
            return;
        }
        traverse(node);
    }

    bool found = false;

private:
    const std::set<osg::Node*>& _nodes;
};

// Not the unique variant on purpose: a node reached along two paths counts
// twice, as it is drawn twice; textures count once.
class GetStatsVisitor : public quvosg::NamedNodeVisitor
{
public:
    GetStatsVisitor(const std::string& name, unsigned options, QuvNodeStats& stats)
        : NamedNodeVisitor(name, options), _stats(stats)
    {
    }

    bool handleNode(osg::Node& node) override
    {
        countTextures(node.getStateSet());
        ++_stats.nodes;
        if (node.asTransform())
            ++_stats.transforms;
        return true;
    }

    bool handleDrawable(osg::Drawable& drawable) override
    {
        countTextures(drawable.getStateSet());
        ++_stats.drawables;
        osgUtil::Statistics counts;
        drawable.accept(counts);
        _stats.vertices += counts._vertexCount;
        for (const auto& entry : counts.getPrimitiveCountMap())
            _stats.primitives += entry.second;
        return true;
    }

private:
    void countTextures(const osg::StateSet* stateSet)
    {
        if (!stateSet)
            return;
        const unsigned units = static_cast<unsigned>(stateSet->getTextureAttributeList().size());
        for (unsigned unit = 0; unit < units; ++unit)
        {
            const auto* texture = dynamic_cast<const osg::Texture*>(
                stateSet->getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
            if (!texture || !_textures.insert(texture).second)
                continue;
            ++_stats.textures;
            for (unsigned i = 0; i < texture->getNumImages(); ++i)
                if (const osg::Image* image = texture->getImage(i))
                    _stats.textureBytes += image->getTotalSizeInBytesIncludingMipmaps();
        }
    }

    QuvNodeStats& _stats;
    std::set<const osg::Texture*> _textures;
};

bool passesKindMask(const osg::Node& node, unsigned kinds)
{
    return (kinds & 0x01u) || ((kinds & 0x02u) && node.asGroup()) || ((kinds & 0x04u) && node.asTransform()) ||
           ((kinds & 0x08u) && node.asGeode()) ||
           ((kinds & 0x20u) && dynamic_cast<const osg::LightSource*>(&node));
}

class GetSubNodeNameVisitor : public quvosg::UniqueNamedNodeVisitor
{
public:
    GetSubNodeNameVisitor(const std::string& name, unsigned options, unsigned kinds, std::list<std::string>& out)
        : UniqueNamedNodeVisitor(name, options), _kinds(kinds), _out(out)
    {
    }

    // Always handled, so that no fallback runs on a match.
    bool handleNode(osg::Node& node) override
    {
        if (passesKindMask(node, _kinds))
            collect(node);
        return true;
    }

    bool handleDrawable(osg::Drawable& drawable) override
    {
        if (!(_kinds & 0x10u))
            return false;
        collect(drawable);
        return true;
    }

    void visit(osg::Node& root) override
    {
        UniqueNamedNodeVisitor::visit(root);
        _out.insert(_out.end(), _names.begin(), _names.end());
    }

private:
    void collect(const osg::Node& object)
    {
        const std::string* name = &object.getName();
        if (matchStateSetNames)
        {
            const osg::StateSet* stateSet = object.getStateSet();
            if (!stateSet)
                return;
            name = &stateSet->getName();
        }
        if (!name->empty())
            _names.insert(*name);
    }

    unsigned _kinds;
    std::set<std::string> _names;
    std::list<std::string>& _out;
};

// The descriptions of the object itself, or with option 0x40 of its state set.
class DescriptionVisitor : public quvosg::UniqueNamedNodeVisitor
{
public:
    using UniqueNamedNodeVisitor::UniqueNamedNodeVisitor;

    bool handleNode(osg::Node& node) override
    {
        visitObject(node);
        return true;
    }

    bool handleDrawable(osg::Drawable& drawable) override
    {
        visitObject(drawable);
        return true;
    }

protected:
    virtual void addDescriptions(const osg::Object& carrier, const osg::UserDataContainer::DescriptionList& list) = 0;

private:
    void visitObject(osg::Node& object)
    {
        const osg::Object* carrier = &object;
        if (matchStateSetNames)
            carrier = object.getStateSet();
        if (!carrier)
            return;
        const osg::UserDataContainer* container = carrier->getUserDataContainer();
        if (container && !container->getDescriptions().empty())
            addDescriptions(*carrier, container->getDescriptions());
    }
};

class GetDescriptionListVisitor : public DescriptionVisitor
{
public:
    GetDescriptionListVisitor(const std::string& name, unsigned options, std::list<std::string>& out)
        : DescriptionVisitor(name, options), _out(out)
    {
    }

private:
    void addDescriptions(const osg::Object&, const osg::UserDataContainer::DescriptionList& list) override
    {
        _out.insert(_out.end(), list.begin(), list.end());
    }

    std::list<std::string>& _out;
};

class GetDescriptionMapVisitor : public DescriptionVisitor
{
public:
    GetDescriptionMapVisitor(const std::string& name, unsigned options,
                             std::map<std::string, std::list<std::string>>& out)
        : DescriptionVisitor(name, options), _out(out)
    {
    }

private:
    void addDescriptions(const osg::Object& carrier, const osg::UserDataContainer::DescriptionList& list) override
    {
        std::list<std::string>& entry = _out[carrier.getName()];
        entry.insert(entry.end(), list.begin(), list.end());
    }

    std::map<std::string, std::list<std::string>>& _out;
};

} // namespace

// A loop closes exactly when the parent, or an ancestor of it, lies in the
// child's subgraph, that is when the parent itself does. Looking for the
// parent below the child costs the child's subgraph only; collecting the
// parent's ancestors first would make every add cost the depth of the parent,
// and building a deep hierarchy quadratic.
bool wouldCreateCycle(osg::Node* child, osg::Group* parent)
{
    if (!child || !parent)
        return false;
    const std::set<osg::Node*> target{parent};
    CheckRecursiveGraph check(target);
    child->accept(check);
    return check.found;
}

bool addChildWithoutCycle(osg::Node* child, osg::Group* parent)
{
    if (!child || !parent)
        return false;
    if (child == parent || parent->containsNode(child))
        return true;
    if (wouldCreateCycle(child, parent))
    {
        osg::notify(osg::FATAL) << "** ERROR: Recursive subgraph detected, cannot add node to parent"
                                << std::endl;
        return false;
    }
    parent->addChild(child);
    return true;
}

void collectNodeStats(osg::Node* root, const std::string& name, int flags, QuvNodeStats& stats)
{
    if (!root)
        return;
    GetStatsVisitor visitor(name, static_cast<unsigned>(flags), stats);
    visitor.visit(*root);
}

void collectSubNodeNames(osg::Node* root, const std::string& name, int flags, unsigned kinds,
                         std::list<std::string>& names)
{
    if (!root)
        return;
    GetSubNodeNameVisitor visitor(name, static_cast<unsigned>(flags), kinds, names);
    visitor.visit(*root);
}

void collectDescriptionList(osg::Node* root, const std::string& name, int flags,
                            std::list<std::string>& descriptions)
{
    if (!root)
        return;
    GetDescriptionListVisitor visitor(name, static_cast<unsigned>(flags), descriptions);
    visitor.visit(*root);
}

void collectDescriptionMap(osg::Node* root, const std::string& name, int flags,
                           std::map<std::string, std::list<std::string>>& descriptions)
{
    if (!root)
        return;
    GetDescriptionMapVisitor visitor(name, static_cast<unsigned>(flags), descriptions);
    visitor.visit(*root);
}

int findNodeIdInPath(const osg::NodePath& path, int idFlagMask)
{
    for (auto it = path.rbegin(); it != path.rend(); ++it)
    {
        const auto* data = dynamic_cast<const QuvNodeData*>((*it)->getUserData());
        if (data && (data->flags & idFlagMask))
            return data->id;
    }
    return -1;
}
