#pragma once
// The visitors behind colour, alpha and texture-appearance operations. Colours
// live in osg::Material attributes (both faces), in particle templates, in
// shape drawables and, for on-the-fly geometry, in vertex colours. Where an
// operation needs a material and a state set has none, it adds the default
// material (OpenSceneGraph's defaults, shininess 10) with ON and the override
// bit, and writes into it.

#include "scene/NamedNodeVisitor.h"
#include "scene/StateSetVisitor.h"

#include <osg/Vec4f>

namespace osg {
class Material;
} // namespace osg

// A new material with OpenSceneGraph's defaults and shininess 10 on both faces.
osg::Material* createDefaultMaterial();

// The material of the state set; null without one or without a state set.
osg::Material* materialOf(const osg::StateSet* stateSet);

// GL_BLEND on (no override); a state set on the default bin moves to the
// transparent bin, any other rendering hint stays.
void makeTransparent(osg::StateSet& stateSet);

// Modes 0-3: diffuse, specular, ambient, emission take red, green and blue,
// keeping the alpha the front face has; mode 4: shininess := red. Materials in
// reach are changed (with diffuseColourMode their colour mode becomes
// DIFFUSE first); a match without any gets the default material at its root.
// On-the-fly geometry also takes the mode-0 colour into its vertex colours.
class SetColorVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& color, int mode,
                    bool diffuseColourMode);

    bool handleNode(osg::Node& node) override;
    bool handleDrawable(osg::Drawable& drawable) override;
    void fallbackNode(osg::Node& node) override;
    void fallbackDrawable(osg::Drawable& drawable) override;

    osg::Vec4f color;
    int mode;
    bool diffuseColourMode;

private:
    bool colorExisting(osg::StateSet* stateSet) const;
    void colorOrCreate(osg::StateSet& stateSet) const;
    void write(osg::Material& material) const;
};

// Mode 5 the start, 6 the end of the colour range of every particle emitter in
// reach (its template and its system's default template). Every node counts
// as handled.
class SetParticleColorVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetParticleColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& color, int mode);

    bool handleNode(osg::Node& node) override;

    osg::Vec4f color;
    int mode;
};

// Colour mode 7: shape drawables take red, green and blue with their own
// alpha; geometries with a colour array (four floats, three floats or four
// bytes per vertex) take them into every vertex colour, alpha kept. Nothing
// else; no material changes.
class SetVertexColorVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetVertexColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& color);

    bool handleDrawable(osg::Drawable& drawable) override;

    osg::Vec4f color;
};

// Material alpha of both faces, transparent drawing when asked; on-the-fly
// geometry also takes it into its vertex colours.
class SetAlphaVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetAlphaVisitor(const std::string& name, unsigned options, bool transparent, float alpha);

    bool handleNode(osg::Node& node) override;
    bool handleDrawable(osg::Drawable& drawable) override;
    void fallbackNode(osg::Node& node) override;
    void fallbackDrawable(osg::Drawable& drawable) override;

    bool transparent;
    float alpha;

private:
    bool setExisting(osg::StateSet* stateSet) const;
    void setOrCreate(osg::StateSet& stateSet) const;
    void apply(osg::StateSet& stateSet, osg::Material& material) const;
};

// Reads the front-face colour of the mode from the first material in reach
// (a node before its drawables and children); stops descending once read.
class GetColorVisitor : public quvosg::NamedNodeVisitor
{
public:
    GetColorVisitor(const std::string& name, unsigned options, int mode);

    using NamedNodeVisitor::apply;
    void apply(osg::Node& node) override;
    void apply(osg::Geode& geode) override;
    bool handleNode(osg::Node& node) override;
    bool handleDrawable(osg::Drawable& drawable) override;

    bool got = false;
    int mode;
    // Four zeros until a material was read.
    osg::Vec4f color;

private:
    void read(const osg::StateSet* stateSet);
};

// Sets the colour mode of the materials in reach; a match without any gets the
// default material with it.
class SetColorModeVisitor : public quvosg::StateSetVisitor
{
public:
    SetColorModeVisitor(const std::string& name, unsigned options, int colorMode);

    bool handleStateSet(osg::StateSet& stateSet) override;
    void fallbackStateSet(osg::StateSet& stateSet) override;

    int colorMode;
};

// Makes every state set in reach transparent whose texture on the unit (every
// unit when negative) has alpha. Never handled; creates nothing.
class CheckTextureAlphaVisitor : public quvosg::StateSetVisitor
{
public:
    CheckTextureAlphaVisitor(const std::string& name, unsigned options, int unit);

    bool handleStateSet(osg::StateSet& stateSet) override;

    int unit;
};
