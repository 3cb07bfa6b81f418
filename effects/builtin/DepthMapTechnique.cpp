#include "effects/builtin/DepthMapTechnique.h"

#include "effects/builtin/ShadowComposers.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/textures/TextureImageLimits.h"

#include <osg/ColorMask>
#include <osg/ComputeBoundsVisitor>
#include <osg/CullFace>
#include <osg/PolygonOffset>
#include <osg/State>
#include <osg/TextureCubeMap>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <sstream>
#include <string>

namespace quvshadow {

namespace {

// Texture kind of the driver's cube-map limit.
const int kCubeMapKind = 3;
const int kPoint = 2;
const int kSpot = 1;
const double kPointRange = 1000.0;

// Camera i of a point light looks at cube face i.
struct Face
{
    osg::Vec3d axis;
    double degrees;
};
const Face kFaces[6] = {
    {{0, 1, 0}, -90}, {{0, 1, 0}, 90}, {{1, 0, 0}, -90}, {{1, 0, 0}, 90}, {{0, 1, 0}, 0}, {{0, 1, 0}, 180},
};

// The bounds of the casters below the shadow root (the root's own mask is not asked).
osg::BoundingBox casterBounds(osg::Node* shadowRoot, unsigned castMask)
{
    osg::ComputeBoundsVisitor bounds(osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN);
    bounds.setTraversalMask(castMask);
    shadowRoot->traverse(bounds);
    osg::BoundingBox box = bounds.getBoundingBox();
    // Nothing casts: a small box at the origin keeps the projection finite.
    if (!box.valid())
        box.set(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0);
    return box;
}

int frameNumber(osgUtil::CullVisitor* cullVisitor)
{
    const osg::FrameStamp* stamp = cullVisitor->getState() ? cullVisitor->getState()->getFrameStamp() : nullptr;
    if (!stamp)
        stamp = cullVisitor->getFrameStamp();
    return stamp ? static_cast<int>(stamp->getFrameNumber()) : 0;
}

unsigned contextOf(const osgUtil::CullVisitor* cullVisitor)
{
    const osg::State* state = cullVisitor->getState();
    return state ? state->getContextID() : 0u;
}

} // namespace

DepthMapTechnique::DepthMapTechnique(const DepthMapTechnique& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), Technique(other, copyop)
{
}

int DepthMapTechnique::mapSize(bool cube) const
{
    const int limit = textureSideLimit(cube ? kCubeMapKind : 0);
    return limit > 0 ? std::min(_shadowSize, limit) : _shadowSize;
}

void DepthMapTechnique::init()
{
    const bool cube = getLightKind() == kPoint;
    const int size = mapSize(cube);
    _depthTexture = nullptr;
    if (cube)
    {
        osg::ref_ptr<osg::TextureCubeMap> map = new osg::TextureCubeMap;
        map->setTextureSize(size, size);
        map->setInternalFormat(GL_RGBA);
        for (auto axis : {osg::Texture::WRAP_S, osg::Texture::WRAP_T, osg::Texture::WRAP_R})
            map->setWrap(axis, osg::Texture::CLAMP_TO_EDGE);
        _shadowTexture = map;
        _depthTexture = new osg::Texture2D;
        _depthTexture->setTextureSize(size, size);
        _depthTexture->setInternalFormat(GL_DEPTH_COMPONENT);
    }
    else
    {
        osg::ref_ptr<osg::Texture2D> map = new osg::Texture2D;
        map->setTextureSize(size, size);
        map->setInternalFormat(GL_DEPTH_COMPONENT);
        map->setShadowComparison(true);
        map->setShadowTextureMode(osg::Texture::LUMINANCE);
        // Points outside the map are lit.
        map->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
        map->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
        map->setBorderColor(osg::Vec4d(1.0, 1.0, 1.0, 1.0));
        _shadowTexture = map;
    }
    _shadowTexture->setResizeNonPowerOfTwoHint(false);
    _shadowTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    _shadowTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);

    _cameras.clear();
    for (int i = 0; i < (cube ? 6 : 1); ++i)
    {
        osg::ref_ptr<ShadowCamera> camera = new ShadowCamera;
        camera->setName(getName());
        camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF_INHERIT_VIEWPOINT);
        camera->setClearColor(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
        camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
        camera->setCullingMode(camera->getCullingMode() | osg::CullSettings::FAR_PLANE_CULLING);
        camera->setViewport(0, 0, size, size);
        camera->setRenderOrder(osg::Camera::PRE_RENDER, -1000);
        camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT, osg::Camera::FRAME_BUFFER);
        if (cube)
        {
            camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            camera->attach(osg::Camera::COLOR_BUFFER, _shadowTexture.get(), 0, static_cast<unsigned>(i));
            camera->attach(osg::Camera::DEPTH_BUFFER, _depthTexture.get());
        }
        else
        {
            camera->setClearMask(GL_DEPTH_BUFFER_BIT);
            camera->attach(osg::Camera::DEPTH_BUFFER, _shadowTexture.get());
        }
        _cameras.push_back(camera);
    }

    const auto forced = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    _stateSet = new osg::StateSet;
    _stateSet->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    if (cube)
    {
        _stateSet->setMode(GL_ALPHA_TEST, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
        _stateSet->setAttributeAndModes(new osg::CullFace(osg::CullFace::FRONT), forced);
        _stateSet->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -1.0f), forced);
    }
    else
    {
        _stateSet->setAttributeAndModes(new osg::ColorMask(false, false, false, false), forced);
        _stateSet->setAttributeAndModes(new osg::PolygonOffset(1.0f, 1.0f), forced);
    }
    std::istringstream text(cube ? kCubeShadowComposer : kDepthShadowComposer);
    osg::ref_ptr<quvfx::EffectComposer> composer = quvfx::readComposer(text, "<composer string>");
    if (composer)
    {
        osg::ref_ptr<quvfx::EffectComposerAttribute> attribute = new quvfx::EffectComposerAttribute(composer.get());
        attribute->setOnStateSet(_stateSet.get(), forced);
    }
    _rebuildNeeded = false;
}

void DepthMapTechnique::bindEffect()
{
    _shadowMatrixUniform = nullptr;
    _shadowRangeUniform = nullptr;
    const int number = lightNumber();
    if (number < 0 || !_effect || !_shadowTexture)
        return;
    const std::string suffix = std::to_string(number);
    _effect->setTexture("quvfx_LightShadowMap" + suffix, _shadowTexture.get());
    _shadowMatrixUniform = _effect->getProperty("quvfx_LightShadowMatrix" + suffix);
    _shadowRangeUniform = _effect->getProperty("quvfx_LightShadowRange" + suffix);
}

void DepthMapTechnique::fitDirectional(const LightInfo& light, osg::Node* shadowRoot)
{
    const osg::BoundingBox box = casterBounds(shadowRoot, _castMask);
    const double r = box.radius();
    const osg::Vec3d centre = box.center();
    osg::Vec3d d(light.position.x(), light.position.y(), light.position.z());
    d.normalize();
    const osg::Vec3d eye = centre + d * (2.0 * r);
    const double u = (eye - centre).length();
    const double farPlane = r + u;
    const double nearPlane = std::max(u - r, farPlane * 0.001);
    ShadowCamera* camera = _cameras[0].get();
    camera->setProjectionMatrixAsOrtho(-r, r, -r, r, nearPlane, farPlane);
    camera->setViewMatrixAsLookAt(eye, centre, perpendicular(d));
}

void DepthMapTechnique::fitSpot(const LightInfo& light, osg::Node* shadowRoot)
{
    ShadowCamera* camera = _cameras[0].get();
    camera->setViewMatrixAsLookAt(light.worldPosition, light.worldPosition + light.direction,
                                  perpendicular(light.direction));
    const osg::BoundingBox box = casterBounds(shadowRoot, _castMask);
    const double z = (osg::Vec3d(box.center()) * camera->getViewMatrix()).z();
    const double farPlane = std::min(std::max(box.radius() - z, 10.0), 1000.0);
    osg::ref_ptr<osg::Light> source;
    const double cutoff = _light.lock(source) ? source->getSpotCutoff() : 45.0;
    camera->setProjectionMatrixAsPerspective(spotFieldOfView(cutoff), 1.0, 0.1, farPlane);
}

void DepthMapTechnique::fitPoint(const LightInfo& light)
{
    for (size_t i = 0; i < _cameras.size() && i < 6; ++i)
    {
        ShadowCamera* camera = _cameras[i].get();
        camera->setProjectionMatrixAsPerspective(90.0, 1.0, 0.1, kPointRange);
        camera->setViewMatrix(osg::Matrixd::inverse(
            osg::Matrixd::rotate(osg::DegreesToRadians(kFaces[i].degrees), kFaces[i].axis) *
            osg::Matrixd::translate(light.worldPosition)));
        camera->dirtyBound();
    }
    if (_shadowRangeUniform)
        _shadowRangeUniform->set(static_cast<float>(kPointRange));
    _stateSet->getOrCreateUniform("light_range", osg::Uniform::FLOAT)->set(static_cast<float>(kPointRange));
}

void DepthMapTechnique::cull(osg::Node* shadowRoot, osgUtil::CullVisitor* cullVisitor)
{
    if (_cameras.empty() || !_stateSet)
        return;
    const int frame = frameNumber(cullVisitor);
    const unsigned context = contextOf(cullVisitor);
    if (getLastFrame(context) == frame)
        return;
    LightInfo light;
    if (!getLightInWorld(light, cullVisitor))
        return;
    _lastFrames[context] = frame;
    // The cameras were made for the kind of the last build; a kind change rebuilds first.
    if (light.kind == kPoint && _cameras.size() == 6)
        fitPoint(light);
    else if (light.kind == kSpot && _cameras.size() == 1)
        fitSpot(light, shadowRoot);
    else if (_cameras.size() == 1)
        fitDirectional(light, shadowRoot);
    else
        return;
    if (_shadowMatrixUniform)
    {
        const ShadowCamera& camera = *_cameras[0];
        _shadowMatrixUniform->set(osg::Matrixf(camera.getViewMatrix() * camera.getProjectionMatrix() *
                                               osg::Matrixd::translate(1.0, 1.0, 1.0) *
                                               osg::Matrixd::scale(0.5, 0.5, 0.5)));
    }
    cullVisitor->pushStateSet(_stateSet.get());
    for (const osg::ref_ptr<ShadowCamera>& camera : _cameras)
        cullCamera(camera.get(), shadowRoot, cullVisitor);
    cullVisitor->popStateSet();
}

int DepthMapTechnique::getLastFrame(unsigned contextID) const
{
    const auto found = _lastFrames.find(contextID);
    return found == _lastFrames.end() ? -1 : found->second;
}

void DepthMapTechnique::resizeGLObjectBuffers(unsigned int maxSize)
{
    Technique::resizeGLObjectBuffers(maxSize);
    for (const osg::ref_ptr<ShadowCamera>& camera : _cameras)
        camera->resizeGLObjectBuffers(maxSize);
    if (_shadowTexture)
        _shadowTexture->resizeGLObjectBuffers(maxSize);
}

void DepthMapTechnique::releaseGLObjects(osg::State* state) const
{
    Technique::releaseGLObjects(state);
    for (const osg::ref_ptr<ShadowCamera>& camera : _cameras)
        camera->releaseGLObjects(state);
    if (_shadowTexture)
        _shadowTexture->releaseGLObjects(state);
}

} // namespace quvshadow
