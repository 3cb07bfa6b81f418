#pragma once
// Visitors that change every texture in place on a unit (negative: every unit
// a state set holds) in reach of a named part of a model: filters, wrap,
// anisotropy and the memory and size hints. Each texture found counts as
// handled; nothing is created. Filter and wrap ignore the operation flags:
// they always go on below matches, never override, compare node names and
// visit all children.

#include "scene/TextureVisitor.h"

class TextureFilterVisitor : public quvosg::TextureVisitor
{
public:
    TextureFilterVisitor(const std::string& name, int minFilter, int magFilter, int unit);
    bool handleTexture(osg::Texture& texture) override;

    int minFilter;
    int magFilter;
};

class TextureWrapVisitor : public quvosg::TextureVisitor
{
public:
    TextureWrapVisitor(const std::string& name, int wrap, int unit);
    bool handleTexture(osg::Texture& texture) override;

    int wrap;
};

class TextureAnisotropyVisitor : public quvosg::TextureVisitor
{
public:
    TextureAnisotropyVisitor(const std::string& name, unsigned options, float anisotropy, int unit);
    bool handleTexture(osg::Texture& texture) override;

    float anisotropy;
};

// Frees the image data after upload (on) or keeps it.
class TextureFreeMemoryVisitor : public quvosg::TextureVisitor
{
public:
    TextureFreeMemoryVisitor(const std::string& name, unsigned options, bool on, int unit);
    bool handleTexture(osg::Texture& texture) override;

    bool on;
};

// Resizes non-power-of-two images (on) or keeps their size.
class TextureResizeNPOTVisitor : public quvosg::TextureVisitor
{
public:
    TextureResizeNPOTVisitor(const std::string& name, unsigned options, bool on, int unit);
    bool handleTexture(osg::Texture& texture) override;

    bool on;
};
