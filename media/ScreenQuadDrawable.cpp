#include "media/ScreenQuadDrawable.h"

#include "media/SoundMarkerImage.h"

#include <osg/GL>
#include <osg/GLExtensions>
#include <osg/Image>
#include <osg/Point>
#include <osg/PointSprite>
#include <osg/PolygonMode>
#include <osg/State>
#include <osg/TexEnv>
#include <osg/Texture2D>

namespace {

constexpr float kMarkerSize = 24.0f;
const osg::Vec4 kMarkerColour(0.3f, 0.55f, 0.98f, 1.0f);

osg::Texture2D* markerTexture()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->setImage(kSoundMarkerImageSize, kSoundMarkerImageSize, 1, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE,
                    const_cast<unsigned char*>(kSoundMarkerImage), osg::Image::NO_DELETE);
    auto* texture = new osg::Texture2D(image.get());
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    return texture;
}

} // namespace

ScreenQuadDrawable::ScreenQuadDrawable()
{
    setUseDisplayList(false);
    setDataVariance(osg::Object::DYNAMIC);
    osg::StateSet* state = getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setAttribute(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL));
    state->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::REPLACE));
    state->setAttribute(new osg::Point(kMarkerSize));
    state->setTextureAttributeAndModes(0, new osg::PointSprite, osg::StateAttribute::ON);
    state->setTextureAttributeAndModes(0, markerTexture(), osg::StateAttribute::ON);
    state->setRenderBinDetails(99999999, "RenderBin");
}

ScreenQuadDrawable::ScreenQuadDrawable(const ScreenQuadDrawable& other, const osg::CopyOp& copyOp)
    : osg::Drawable(other, copyOp), _points(other._points), _useQuads(other._useQuads)
{
}

void ScreenQuadDrawable::clearPoints()
{
    _points.clear();
    dirtyBound();
}

void ScreenQuadDrawable::addPoint(const osg::Vec3& point)
{
    _points.push_back(point);
    dirtyBound();
}

osg::BoundingBox ScreenQuadDrawable::computeBoundingBox() const
{
    osg::BoundingBox box;
    for (const osg::Vec3& point : _points)
        box.expandBy(point);
    return box;
}

void ScreenQuadDrawable::drawImplementation(osg::RenderInfo& renderInfo) const
{
    if (_points.empty())
        return;
    osg::State& state = *renderInfo.getState();
    const osg::GLExtensions* extensions = state.get<osg::GLExtensions>();
    if (extensions && extensions->isPointSpriteSupported && !_useQuads)
        drawSprites(state);
    else
        drawQuads(state);
}

void ScreenQuadDrawable::drawSprites(osg::State& state) const
{
    state.Color(kMarkerColour.r(), kMarkerColour.g(), kMarkerColour.b(), kMarkerColour.a());
    state.lazyDisablingOfVertexAttributes();
    state.setVertexPointer(3, GL_FLOAT, 0, _points.data());
    state.applyDisablingOfVertexAttributes();
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(_points.size()));
    state.disableAllVertexArrays();
}

void ScreenQuadDrawable::drawQuads(osg::State& state) const
{
    const osg::Matrix transform = state.getModelViewMatrix() * state.getProjectionMatrix();
    // The overlay's camera has no viewport of its own: the window's is the GL's current one.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double width = viewport[2];
    const double height = viewport[3];

    // The state set turns point sprites on; some GL drivers then replace the
    // texture coordinates of every primitive, not only of points.
    const GLboolean sprites = glIsEnabled(GL_POINT_SPRITE);
    glDisable(GL_POINT_SPRITE);
    state.applyProjectionMatrix(new osg::RefMatrix(osg::Matrix::ortho2D(0.0, width, 0.0, height)));
    state.applyModelViewMatrix(new osg::RefMatrix(osg::Matrix::identity()));
    state.Color(kMarkerColour.r(), kMarkerColour.g(), kMarkerColour.b(), kMarkerColour.a());
    const float half = kMarkerSize / 2.0f;
    const GLfloat corners[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    for (const osg::Vec3& point : _points)
    {
        const osg::Vec4 projected = osg::Vec4(point, 1.0f) * transform;
        const double x = (projected.x() + 1.0) * width / 2.0;
        const double y = (projected.y() + 1.0) * height / 2.0;
        const double z = (projected.z() + 1.0) * 0.5;
        if (z < 0.0 || projected.w() == 0.0)
            continue;
        const float cx = static_cast<float>(x / projected.w());
        const float cy = static_cast<float>(y / projected.w());
        const GLfloat vertices[] = {cx - half, cy - half, cx + half, cy - half,
                                    cx + half, cy + half, cx - half, cy + half};
        state.lazyDisablingOfVertexAttributes();
        state.setVertexPointer(2, GL_FLOAT, 0, vertices);
        state.setTexCoordPointer(0, 2, GL_FLOAT, 0, corners);
        state.applyDisablingOfVertexAttributes();
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    state.disableAllVertexArrays();
    if (sprites)
        glEnable(GL_POINT_SPRITE);
}
