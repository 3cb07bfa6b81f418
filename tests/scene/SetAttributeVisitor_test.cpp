#include "scene/SetAttributeVisitor.h"
#include "scene/SetTextureAttributeVisitor.h"
#include "scene/TextureVisitor.h"

#include "tests/support/NotifyCapture.h"

#include <osg/BlendFunc>
#include <osg/ClipPlane>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/PolygonMode>
#include <osg/TexEnv>
#include <osg/Texture2D>

#include <gtest/gtest.h>

namespace {

using Attr = osg::StateAttribute;

// root (depth)
//  +- sub "sub" (depth)
//  |   +- child (depth, polygon mode)
//  |   +- geode (no state set): drawable "draw" (depth)
//  +- other "other" (depth)
struct StateGraph
{
    StateGraph()
    {
        root = withDepth(new osg::Group);
        sub = withDepth(new osg::Group);
        sub->setName("sub");
        child = withDepth(new osg::Group);
        child->getOrCreateStateSet()->setAttribute(new osg::PolygonMode);
        geode = new osg::Geode;
        drawable = new osg::Geometry;
        drawable->setName("draw");
        withDepth(drawable.get());
        other = withDepth(new osg::Group);
        other->setName("other");
        root->addChild(sub);
        sub->addChild(child);
        sub->addChild(geode);
        geode->addDrawable(drawable);
        root->addChild(other);
    }

    template <class T>
    T* withDepth(T* object)
    {
        object->getOrCreateStateSet()->setAttribute(new osg::Depth);
        return object;
    }

    static const osg::StateAttribute* depthOf(const osg::Object* object)
    {
        const osg::StateSet* stateSet = nullptr;
        if (const osg::Node* node = dynamic_cast<const osg::Node*>(object))
            stateSet = node->getStateSet();
        if (const osg::Drawable* d = dynamic_cast<const osg::Drawable*>(object))
            stateSet = d->getStateSet();
        return stateSet ? stateSet->getAttribute(Attr::DEPTH) : nullptr;
    }

    osg::ref_ptr<osg::Group> root, sub, child, other;
    osg::ref_ptr<osg::Geode> geode;
    osg::ref_ptr<osg::Geometry> drawable;
};

void run(quvosg::NamedNodeVisitor& visitor, osg::Node& root)
{
    visitor.visit(root);
}

TEST(SetAttributeVisitorTest, ReplaceBelowMatch)
{
    struct Case
    {
        const char* what;
        const char* name;
        unsigned flags;
        bool newAt[6]; // root, sub, child, drawable, other, geode: holds the new attribute
        bool oldAt[6]; // still holds its old one
        int value;     // override value at the match
    };
    const Case cases[] = {
        {"descend", "sub", 0x4, {0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0}, Attr::ON},
        {"descend with override", "sub", 0xC, {0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0}, Attr::ON | Attr::OVERRIDE},
        {"match root only", "sub", 0, {0, 1, 0, 0, 0, 0}, {1, 0, 1, 1, 1, 0}, Attr::ON},
        {"whole graph, root only", "", 0, {1, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 0}, Attr::ON},
        {"whole graph", "", 0x4, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, Attr::ON},
        {"a drawable's name", "draw", 0, {0, 0, 0, 1, 0, 0}, {1, 1, 1, 0, 1, 0}, Attr::ON},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StateGraph g;
        const osg::Object* objects[6] = {g.root.get(), g.sub.get(), g.child.get(), g.drawable.get(), g.other.get(),
                                         g.geode.get()};
        const osg::StateAttribute* old[6];
        for (int i = 0; i < 6; ++i)
            old[i] = StateGraph::depthOf(objects[i]);
        osg::ref_ptr<osg::Depth> depth = new osg::Depth(osg::Depth::ALWAYS);
        const std::string name = c.name;
        quvosg::SetAttributeVisitor visitor(name, c.flags, depth.get(), Attr::DEPTH, false);
        run(visitor, *g.root);
        for (int i = 0; i < 6; ++i)
        {
            const osg::StateAttribute* now = StateGraph::depthOf(objects[i]);
            EXPECT_EQ(now == depth.get(), c.newAt[i]) << "object " << i;
            EXPECT_EQ(now != nullptr && now == old[i], c.oldAt[i]) << "object " << i;
        }
        EXPECT_EQ(g.geode->getStateSet(), nullptr) << "no state set is made where nothing matched";
        EXPECT_NE(g.child->getStateSet()->getAttribute(Attr::POLYGONMODE), nullptr) << "other types stay";
        const osg::StateSet* matched =
            std::string(c.name) == "draw" ? g.drawable->getStateSet()
                                          : (c.name[0] ? g.sub->getStateSet() : g.root->getStateSet());
        // The state set keeps only the override bits of an attribute's value.
        EXPECT_EQ(matched->getAttributePair(Attr::DEPTH)->second & Attr::OVERRIDE, c.value & Attr::OVERRIDE);
    }
}

TEST(SetAttributeVisitorTest, NullAttributeOnlyRemoves)
{
    StateGraph g;
    const std::string name = "sub";
    quvosg::SetAttributeVisitor visitor(name, 0x4, nullptr, Attr::DEPTH, false);
    EXPECT_FALSE(visitor.createStateSets);
    run(visitor, *g.root);
    EXPECT_EQ(StateGraph::depthOf(g.sub.get()), nullptr);
    EXPECT_EQ(StateGraph::depthOf(g.child.get()), nullptr);
    EXPECT_EQ(StateGraph::depthOf(g.drawable.get()), nullptr);
    EXPECT_NE(StateGraph::depthOf(g.root.get()), nullptr);
    EXPECT_EQ(g.geode->getStateSet(), nullptr);

    // A match without a state set gets none.
    osg::ref_ptr<osg::Group> bare = new osg::Group;
    const std::string empty;
    quvosg::SetAttributeVisitor clear(empty, 0, nullptr, Attr::DEPTH, false);
    clear.visit(*bare);
    EXPECT_EQ(bare->getStateSet(), nullptr);

    // With an attribute a missing state set is made at the match.
    quvosg::SetAttributeVisitor set(empty, 0, new osg::Depth, Attr::DEPTH, false);
    EXPECT_TRUE(set.createStateSets);
    set.visit(*bare);
    ASSERT_NE(bare->getStateSet(), nullptr);
    EXPECT_NE(bare->getStateSet()->getAttribute(Attr::DEPTH), nullptr);
}

TEST(SetAttributeVisitorTest, MembersAndModes)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::StateSet* stateSet = root->getOrCreateStateSet();
    stateSet->setAttribute(new osg::ClipPlane(1));
    stateSet->setAttribute(new osg::ClipPlane(2));
    const std::string empty;

    quvosg::SetAttributeVisitor clearTwo(empty, 0, nullptr, Attr::CLIPPLANE, false);
    clearTwo.member = 2;
    clearTwo.visit(*root);
    EXPECT_NE(stateSet->getAttribute(Attr::CLIPPLANE, 1), nullptr);
    EXPECT_EQ(stateSet->getAttribute(Attr::CLIPPLANE, 2), nullptr);

    // An attribute removes the member it reports.
    osg::ref_ptr<osg::ClipPlane> replacement = new osg::ClipPlane(1, 0, 1, 0, 0);
    quvosg::SetAttributeVisitor setOne(empty, 0, replacement.get(), Attr::CLIPPLANE, true);
    setOne.visit(*root);
    EXPECT_EQ(stateSet->getAttribute(Attr::CLIPPLANE, 1), replacement.get());
    EXPECT_EQ(stateSet->getMode(GL_CLIP_PLANE1), Attr::ON);

    osg::ref_ptr<osg::BlendFunc> blend = new osg::BlendFunc;
    quvosg::SetAttributeVisitor withModes(empty, 0x8, blend.get(), Attr::BLENDFUNC, true);
    withModes.visit(*root);
    EXPECT_EQ(stateSet->getMode(GL_BLEND), Attr::ON | Attr::OVERRIDE);
    quvosg::SetAttributeVisitor withoutModes(empty, 0, new osg::BlendFunc, Attr::BLENDFUNC, false);
    osg::ref_ptr<osg::Group> plain = new osg::Group;
    withoutModes.visit(*plain);
    EXPECT_EQ(plain->getStateSet()->getMode(GL_BLEND), Attr::INHERIT);
}

TEST(SetAttributeVisitorTest, MissingNameChangesNothing)
{
    StateGraph g;
    const osg::StateAttribute* before = StateGraph::depthOf(g.sub.get());
    const std::string name = "nowhere";
    quvtest::NotifyCapture capture(osg::WARN);
    quvosg::SetAttributeVisitor visitor(name, 0x4, new osg::Depth, Attr::DEPTH, false);
    visitor.visit(*g.root);
    EXPECT_EQ(StateGraph::depthOf(g.sub.get()), before);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"** WARNING: Could not find subchild with name: 'nowhere'"});
}

// root (tex env on unit 1)
//  +- sub "sub" (tex env on units 0 and 2, texture on unit 0)
//      +- child (tex env on unit 3)
struct TextureGraph
{
    TextureGraph()
    {
        root = new osg::Group;
        root->getOrCreateStateSet()->setTextureAttribute(1, new osg::TexEnv);
        sub = new osg::Group;
        sub->setName("sub");
        sub->getOrCreateStateSet()->setTextureAttribute(0, new osg::TexEnv);
        sub->getOrCreateStateSet()->setTextureAttribute(2, new osg::TexEnv);
        texture = new osg::Texture2D;
        sub->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture);
        child = new osg::Group;
        child->getOrCreateStateSet()->setTextureAttribute(3, new osg::TexEnv);
        root->addChild(sub);
        sub->addChild(child);
    }

    static const osg::StateAttribute* texEnv(const osg::Node* node, unsigned unit)
    {
        return node->getStateSet() ? node->getStateSet()->getTextureAttribute(unit, Attr::TEXENV) : nullptr;
    }

    osg::ref_ptr<osg::Group> root, sub, child;
    osg::ref_ptr<osg::Texture2D> texture;
};

TEST(SetTextureAttributeVisitorTest, UnitsInRange)
{
    struct Case
    {
        const char* what;
        int unit;
        bool withAttribute;
        unsigned flags;
        bool subNew[4];   // sub holds the new tex env on units 0-3
        bool childKeeps;  // child keeps its tex env on unit 3
    };
    const Case cases[] = {
        {"every unit", -1, true, 0x4, {1, 1, 1, 0}, false},
        {"one unit", 1, true, 0x4, {0, 1, 0, 0}, true},
        {"one unit, match root only", 3, true, 0, {0, 0, 0, 1}, true},
        {"clear every unit", -1, false, 0x4, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextureGraph g;
        osg::ref_ptr<osg::TexEnv> env = c.withAttribute ? new osg::TexEnv(osg::TexEnv::DECAL) : nullptr;
        const std::string name = "sub";
        quvosg::SetTextureAttributeVisitor visitor(name, c.flags, env.get(), Attr::TEXENV, c.unit, false);
        EXPECT_EQ(visitor.createStateSets, c.withAttribute);
        visitor.visit(*g.root);
        for (unsigned u = 0; u < 4; ++u)
        {
            const osg::StateAttribute* now = TextureGraph::texEnv(g.sub.get(), u);
            EXPECT_EQ(env.valid() && now == env.get(), c.subNew[u]) << "unit " << u;
            if (!c.subNew[u] && (c.unit < 0 || unsigned(c.unit) == u))
            {
                EXPECT_EQ(now, nullptr) << "unit " << u;
            }
        }
        EXPECT_EQ(TextureGraph::texEnv(g.child.get(), 3) != nullptr, c.childKeeps);
        EXPECT_NE(TextureGraph::texEnv(g.root.get(), 1), nullptr);
        EXPECT_EQ(g.sub->getStateSet()->getTextureAttribute(0, Attr::TEXTURE), g.texture.get());
    }
}

TEST(SetTextureAttributeVisitorTest, OverrideModesAndNewStateSets)
{
    TextureGraph g;
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
    const std::string name = "sub";
    quvosg::SetTextureAttributeVisitor visitor(name, 0x8, texture.get(), Attr::TEXTURE, 1, true);
    visitor.visit(*g.root);
    const osg::StateSet* stateSet = g.sub->getStateSet();
    EXPECT_EQ(stateSet->getTextureAttribute(1, Attr::TEXTURE), texture.get());
    EXPECT_EQ(stateSet->getTextureAttributePair(1, Attr::TEXTURE)->second & Attr::OVERRIDE, Attr::OVERRIDE);
    EXPECT_EQ(stateSet->getTextureMode(1, GL_TEXTURE_2D), Attr::ON | Attr::OVERRIDE);

    // Every unit of a new state set is no unit at all.
    osg::ref_ptr<osg::Group> bare = new osg::Group;
    const std::string empty;
    quvosg::SetTextureAttributeVisitor everyUnit(empty, 0, new osg::TexEnv, Attr::TEXENV, -1, false);
    everyUnit.visit(*bare);
    ASSERT_NE(bare->getStateSet(), nullptr);
    EXPECT_TRUE(bare->getStateSet()->getTextureAttributeList().empty());
}

// Counts the textures handed to it.
class CountingTextureVisitor : public quvosg::TextureVisitor
{
public:
    CountingTextureVisitor(const std::string& name, unsigned flags, int unit)
        : quvosg::TextureVisitor(name, flags, unit)
    {
    }
    bool handleTexture(osg::Texture&) override
    {
        ++textures;
        return true;
    }
    int textures = 0;
};

TEST(TextureVisitorTest, VisitsTexturesOfUnits)
{
    TextureGraph g;
    g.child->getOrCreateStateSet()->setTextureAttribute(2, new osg::Texture2D);
    struct Case { int unit; int textures; };
    const Case cases[] = {{-1, 2}, {0, 1}, {2, 1}, {1, 0}, {7, 0}};
    for (const Case& c : cases)
    {
        const std::string name = "sub";
        CountingTextureVisitor visitor(name, 0x4, c.unit);
        EXPECT_FALSE(visitor.createStateSets);
        visitor.visit(*g.root);
        EXPECT_EQ(visitor.textures, c.textures) << "unit " << c.unit;
    }
    // Without descend only the match root's state set is searched.
    const std::string name = "sub";
    CountingTextureVisitor rootOnly(name, 0, -1);
    rootOnly.visit(*g.root);
    EXPECT_EQ(rootOnly.textures, 1);
}

} // namespace
