#include "gui/Quad.h"

#include "effects/textures/TextureFunctions.h"
#include "gui/QuadLayout.h"
#include "scene/BaseVisitor.h"

#include <osg/Texture>

#include <algorithm>

namespace quvshape {

namespace {

// What the nearest texture of unit 0 says: its size and border rectangle.
struct TextureInfo
{
    bool found = false;
    int width = 1;
    int height = 1;
    float border[4] = {0.5f, 0.5f, 0.5f, 0.5f};
};

bool readTexture(const osg::StateSet* stateSet, TextureInfo& info)
{
    const auto* texture =
        stateSet ? dynamic_cast<const osg::Texture*>(stateSet->getTextureAttribute(0, osg::StateAttribute::TEXTURE))
                 : nullptr;
    if (!texture)
        return false;
    const osg::Image* image = texture->getNumImages() > 0 ? texture->getImage(0) : nullptr;
    info.width = image ? image->s() : texture->getTextureWidth();
    info.height = image ? image->t() : texture->getTextureHeight();
    getTextureBorderRect(texture, info.border);
    info.found = true;
    return true;
}

// The drawable's own state set first, then each parent's line of ancestors in turn.
TextureInfo probeTexture(osg::Drawable& drawable)
{
    TextureInfo info;
    if (readTexture(drawable.getStateSet(), info))
        return info;
    for (osg::Group* parent : drawable.getParents())
    {
        quvosg::walkUpwards(*parent, [&info](osg::Node& node) {
            return readTexture(node.getStateSet(), info) ? quvosg::Walk::Stop : quvosg::Walk::Ascend;
        });
        if (info.found)
            break;
    }
    return info;
}

// A copy's arrays are its own: a rebuild of the copy writes into its arrays
// in place, which must never reach the source's.
template <class ArrayType>
ArrayType* ownCopy(const osg::Array* array)
{
    const auto* typed = dynamic_cast<const ArrayType*>(array);
    return typed ? new ArrayType(*typed, osg::CopyOp::DEEP_COPY_ALL) : nullptr;
}

} // namespace

Quad::Quad() { buildGeometry(); }

Quad::Quad(const Quad& other, const osg::CopyOp& copyop)
    : osg::Geometry(other, copyop), _displayMode(other._displayMode), _rect(other._rect),
      _textureWidth(other._textureWidth), _textureHeight(other._textureHeight)
{
    std::copy(other._border, other._border + 4, _border);
    if (osg::Vec3Array* vertices = ownCopy<osg::Vec3Array>(getVertexArray()))
        setVertexArray(vertices);
    if (osg::Vec3Array* normals = ownCopy<osg::Vec3Array>(getNormalArray()))
        setNormalArray(normals);
    // Units that share unit 0's coordinates go on sharing the copy's.
    osg::Array* shared = getTexCoordArray(0);
    if (osg::Vec2Array* coordinates = ownCopy<osg::Vec2Array>(shared))
        for (unsigned unit = 0; unit < getNumTexCoordArrays(); ++unit)
            if (getTexCoordArray(unit) == shared)
                setTexCoordArray(unit, coordinates);
    buildGeometry();
}

void Quad::setDisplayMode(int mode)
{
    if (mode == _displayMode)
        return;
    const bool probe = !needsTextureInfo(_displayMode) && needsTextureInfo(mode);
    _displayMode = mode;
    if (probe)
        updateTextureInfo();
    buildGeometry();
}

void Quad::setRect(const quv::Rect& rect)
{
    if (rect == _rect)
        return;
    _rect = rect;
    buildGeometry();
}

void Quad::updateTextureInfo()
{
    if (!needsTextureInfo())
        return;
    const TextureInfo info = probeTexture(*this);
    if (!info.found)
        return;
    if (info.width == _textureWidth && info.height == _textureHeight && std::equal(_border, _border + 4, info.border))
        return;
    _textureWidth = info.width;
    _textureHeight = info.height;
    std::copy(info.border, info.border + 4, _border);
    buildGeometry();
}

void Quad::buildGeometry()
{
    const int count = quadVertexCount(_displayMode);
    auto* vertices = dynamic_cast<osg::Vec3Array*>(getVertexArray());
    if (!vertices)
    {
        vertices = new osg::Vec3Array;
        setVertexArray(vertices);
    }
    auto* coordinates = dynamic_cast<osg::Vec2Array*>(getTexCoordArray(0));
    if (!coordinates)
    {
        coordinates = new osg::Vec2Array;
        for (unsigned unit = 1; unit < getNumTexCoordArrays(); ++unit)
            if (getTexCoordArray(unit))
                setTexCoordArray(unit, coordinates);
        setTexCoordArray(0, coordinates);
    }
    auto* normals = dynamic_cast<osg::Vec3Array*>(getNormalArray());
    if (!normals)
    {
        normals = new osg::Vec3Array(osg::Array::BIND_PER_VERTEX);
        setNormalArray(normals);
    }
    vertices->resize(static_cast<std::size_t>(count));
    coordinates->resize(static_cast<std::size_t>(count));
    normals->assign(static_cast<std::size_t>(count), osg::Vec3(0.0f, 0.0f, 1.0f));

    const QuadLayoutInput input{_displayMode, _rect, _textureWidth, _textureHeight,
                                {_border[0], _border[1], _border[2], _border[3]}};
    std::size_t i = 0;
    for (const QuadCell& cell : layoutQuad(input))
    {
        // Counter-clockwise from the lower left corner.
        const float xs[4] = {cell.x0, cell.x1, cell.x1, cell.x0};
        const float ys[4] = {cell.y0, cell.y0, cell.y1, cell.y1};
        const float us[4] = {cell.u0, cell.u1, cell.u1, cell.u0};
        const float vs[4] = {cell.v0, cell.v0, cell.v1, cell.v1};
        for (int corner = 0; corner < 4 && i < vertices->size(); ++corner, ++i)
        {
            (*vertices)[i].set(xs[corner], ys[corner], 0.0f);
            (*coordinates)[i].set(us[corner], vs[corner]);
        }
    }
    vertices->dirty();
    coordinates->dirty();
    normals->dirty();

    removePrimitiveSet(0, getNumPrimitiveSets());
    addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, count));
    dirtyGLObjects();
    dirtyBound();
}

} // namespace quvshape
