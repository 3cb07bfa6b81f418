#pragma once
// quvosg::NamedNodeVisitor: the base of every visitor that applies an
// operation to the nodes, drawables or state sets of a model that carry a
// name. It owns the search: name matching, the option bits, the traversal, the
// order of the calls into the derived class, and the warning when nothing
// carried the name.
//
// Option bits read here: 0x4 descend below a match, 0x8 override (OVERRIDE is
// ORed into what operations set), 0x40 match state-set names instead of node
// and drawable names, 0x80 visit only the active children of switches and the
// like. Nodes with node mask 0 are visited like any other.
//
// What a derived class may rely on:
// - An empty name starts inside a match: without 0x4 only handleNode(root) is
//   called; with it every node and every drawable gets its handle operation.
// - Every node of that name not below another match starts a match; every node
//   met inside it gets handleNode, and its subtree is visited only with 0x4.
// - Drawables are reached only through their geode, in index order, and each
//   exactly once: inside a match handleDrawable; elsewhere a drawable named so
//   (or, with 0x40, whose state set is named so) gets handleDrawable, then
//   fallbackDrawable when that returned false.
// - With 0x40 a node whose state set is named so gets handleNode, then
//   fallbackNode when that returned false; it opens no match.
// - When a match ends with nothing handled, its root gets fallbackNode; with
//   an empty name the root gets it after the visit.
// - A non-empty name that nothing carried logs
//   "** WARNING: Could not find subchild with name: '<name>'".
// One visitor serves one search; the caller keeps the name alive.

#include <osg/NodeVisitor>

#include <string>

namespace quvosg {

class NamedNodeVisitor : public osg::NodeVisitor
{
public:
    // Option bits of the operation flags read by the search.
    static constexpr int DESCEND = 0x4;
    static constexpr int OVERRIDE = 0x8;
    static constexpr int MATCH_STATE_SETS = 0x40;
    static constexpr int ACTIVE_CHILDREN = 0x80;

    // A search for the name (empty: the whole graph from the root) with the
    // option bits; the name is referenced, not copied.
    NamedNodeVisitor(const std::string& name, unsigned options);

    using osg::NodeVisitor::apply;
    void apply(osg::Node& node) override;
    void apply(osg::Geode& geode) override;
    // Drawables are handled through their geode only.
    void apply(osg::Drawable& drawable) override;

    // Acts on a node in reach; true when it acted. The base acts on nothing.
    virtual bool handleNode(osg::Node& node);
    // Acts on a drawable in reach; true when it acted. The base acts on nothing.
    virtual bool handleDrawable(osg::Drawable& drawable);
    // A matched drawable that its handle operation did not act on.
    virtual void fallbackDrawable(osg::Drawable& drawable);
    // A match root (or the root of an empty-name search) under which nothing
    // was handled.
    virtual void fallbackNode(osg::Node& node);
    // Runs the search from the root.
    virtual void visit(osg::Node& root);

    // True once anything carried the name during this search.
    bool found = false;
    // True while the traversal is inside a match (from the start for an empty name).
    bool insideMatch;
    // Option bit 0x4.
    bool descendBelowMatch;
    // Option bit 0x40.
    bool matchStateSetNames;
    // Handle operations that acted inside the current match.
    int handledCount = 0;
    // osg::StateAttribute::OVERRIDE with option bit 0x8, else 0.
    int overrideValue;

protected:
    // Logs the warning of a non-empty name that nothing carried during this search.
    void warnWhenNotFound() const;

    const std::string& _name;

private:
    // Whether the node opens a new match; handles a state-set match on the spot.
    bool matchNode(osg::Node& node);
    // Hands one drawable of a geode to the derived class.
    void visitDrawable(osg::Drawable& drawable);
    // Closes the match that the node opened.
    void endMatch(osg::Node& node);
};

// Runs the visitor's search from the root; nothing for a null root.
inline void visitFrom(osg::Node* root, NamedNodeVisitor& visitor)
{
    if (root)
        visitor.visit(*root);
}

} // namespace quvosg
