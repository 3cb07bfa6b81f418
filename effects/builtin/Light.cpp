#include "effects/builtin/Light.h"

#include "effects/builtin/ApplyLightEffectCallback.h"
#include "effects/builtin/DepthMapTechnique.h"
#include "effects/builtin/ShadowTechnique.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/language/Template.h"
#include "effects/language/TemplateManager.h"
#include "effects/textures/TextureImageLimits.h"
#include "render/quvosg/GraphUtils.h"
#include "render/quvosg/MatrixUniformUpdateCallback.h"
#include "render/quvosg/NamedUserData.h"

#include <osg/Light>
#include <osg/LightSource>
#include <osg/Notify>
#include <osg/Texture>
#include <osg/UserDataContainer>
#include <osg/ValueObject>

namespace quvfx {

namespace {

const char* const kBaked = "quvfx.light.baked";
const char* const kShadowMode = "quvfx.light.shadow_mode";
const char* const kShadowSize = "quvfx.light.shadow_size";
const char* const kTexture = "quvfx.light.texture";

// Light kinds of quvosg::getLightType.
const int kSpot = 1;
const int kPoint = 2;

// Texture kinds of the driver's limits.
const int kTexture2DKind = 0;
const int kCubeMapKind = 3;

// Only nodes whose mask has this bit cast shadows.
const unsigned kShadowCastMask = 0x20;

void removeUserValue(osg::Light* light, const char* name)
{
    quvosg::removeNamedUserObject(light, name);
}

} // namespace

Light::Light(osg::Light* light, osg::Node* lightSource)
    : _light(light), _lightSource(lightSource),
      _effectCallback(new ApplyLightEffectCallback(light ? light->getLightNum() : 0))
{
    if (lightSource)
        lightSource->addCullCallback(_effectCallback.get());
    if (!_light)
        return;
    ++_updateSuspended;
    bool baked = false;
    if (_light->getUserValue(kBaked, baked))
        setBaked(baked);
    int mode = 0;
    if (_light->getUserValue(kShadowMode, mode))
        setShadowMode(mode);
    int size = 0;
    if (_light->getUserValue(kShadowSize, size))
        setShadowSize(size);
    setTexture(dynamic_cast<osg::Texture*>(quvosg::getNamedUserData(_light, kTexture)));
    --_updateSuspended;
    updateEffect();
}

Light::~Light()
{
    ++_updateSuspended;
    _enabled = false;
    osg::ref_ptr<osg::Node> source;
    if (_lightSource.lock(source))
    {
        source->removeCullCallback(_effectCallback.get());
        if (_textureMatrixCallback)
            source->removeCullCallback(_textureMatrixCallback.get());
    }
    _shadowMode = 0;
    _effectCallback->setTechnique(nullptr);
    _shadowTechnique = nullptr;
}

void Light::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    _effectCallback->setEnabled(enabled);
    if (_shadowTechnique)
        _shadowTechnique->setEnabled(enabled);
}

void Light::setBaked(bool baked)
{
    if (baked == _baked)
        return;
    _baked = baked;
    if (!_light)
        return;
    if (baked)
        _light->setUserValue(kBaked, true);
    else
        removeUserValue(_light, kBaked);
    updateEffect();
}

void Light::setShadowMode(int mode)
{
    if (mode == _shadowMode)
        return;
    _effectCallback->setTechnique(nullptr);
    _shadowTechnique = nullptr;
    if (mode != 0 && mode != 1)
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid shadow mode (" << mode << ")" << std::endl;
        mode = 0;
    }
    _shadowMode = mode;
    if (!_light)
        return;
    if (mode == 1)
    {
        _shadowTechnique = new quvshadow::DepthMapTechnique;
        _shadowTechnique->setName("Light" + std::to_string(_light->getLightNum()) + ".ShadowMap");
    }
    if (mode != 0)
        _light->setUserValue(kShadowMode, mode);
    else
        removeUserValue(_light, kShadowMode);
    if (_shadowTechnique)
    {
        _shadowTechnique->setEnabled(_enabled);
        _shadowTechnique->setLight(_light);
        _shadowTechnique->setCastMask(kShadowCastMask);
        _shadowTechnique->setShadowSize(_shadowSize);
        _shadowTechnique->dirty();
        if (_effectAttribute)
            _shadowTechnique->setEffect(_effectAttribute->effect.get());
        _effectCallback->setTechnique(_shadowTechnique.get());
    }
    updateEffect();
}

void Light::setShadowSize(int size)
{
    int stored = size < 2 ? 1 : size;
    // A map beyond the driver's limit leaves the shadow pass without its frame buffer.
    const int limit = _light ? textureSideLimit(quvosg::getLightType(_light) == kPoint ? kCubeMapKind : kTexture2DKind) : 0;
    if (limit > 0 && stored > limit)
    {
        osg::notify(osg::WARN) << "** WARNING: Shadow size " << stored << " exceeds the graphics limit " << limit
                               << ", using " << limit << std::endl;
        stored = limit;
    }
    if (stored == _shadowSize)
        return;
    _shadowSize = stored;
    if (_shadowTechnique)
    {
        _shadowTechnique->setShadowSize(stored);
        _shadowTechnique->dirty();
    }
    if (!_light)
        return;
    if (size == 2048)
        removeUserValue(_light, kShadowSize);
    else
        _light->setUserValue(kShadowSize, stored);
}

void Light::setTexture(osg::Texture* texture)
{
    if (texture == _texture.get())
        return;
    _texture = texture;
    if (!_light)
        return;
    if (texture)
        quvosg::setNamedUserData(_light, kTexture, texture);
    else
        removeUserValue(_light, kTexture);
    updateEffect();
}

void Light::checkLightType()
{
    if (_light && quvosg::getLightType(_light) != _lightKind)
        updateEffect();
}

void Light::updateTextureMatrix()
{
    if (!_textureMatrixCallback || !_light)
        return;
    // Row-vector order: a point is projected first, then mapped from [-1, 1] to [0, 1].
    switch (quvosg::getLightType(_light))
    {
    case kSpot:
        _textureMatrixCallback->setMatrix(
            osg::Matrixd::perspective(quvshadow::spotFieldOfView(_light->getSpotCutoff()), 1.0, 0.1, 1.0) *
            osg::Matrixd::translate(1.0, 1.0, 1.0) * osg::Matrixd::scale(0.5, 0.5, 0.5));
        break;
    case kPoint:
        _textureMatrixCallback->setMatrix(osg::Matrixd::perspective(90.0, 1.0, 0.1, 1.0) *
                                          osg::Matrixd::scale(1.0, -1.0, 1.0));
        break;
    default:
        break;
    }
}

void Light::updateEffect()
{
    if (_updateSuspended > 0 || !_light)
        return;
    _lightKind = quvosg::getLightType(_light);
    const osg::ref_ptr<quv::TemplateManager> manager =
        EffectCache::instance().getTemplateManager("fx/lighting.quvfx");
    const char* templateName =
        _lightKind == kSpot ? "SpotLight" : (_lightKind == kPoint ? "PointLight" : "DirectionalLight");
    const quv::Template* lightTemplate = manager ? manager->getTemplate(templateName) : nullptr;
    if (!lightTemplate)
        return;

    std::vector<const quv::TemplateData*> dataSets;
    bool textureUsed = false;
    const auto useData = [&](const char* name) {
        const quv::TemplateData* data = manager->getTemplateData(name);
        if (data)
            dataSets.push_back(data);
        return data != nullptr;
    };
    if (_texture)
    {
        const GLenum target = _texture->getTextureTarget();
        if (_lightKind == kSpot && target == GL_TEXTURE_2D)
        {
            textureUsed = useData("SpotLightTexture");
            // Nothing is projected outside the cone.
            _texture->setBorderColor(osg::Vec4d(0.0, 0.0, 0.0, 1.0));
            _texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
            _texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
        }
        else if (_lightKind == kPoint && target == GL_TEXTURE_CUBE_MAP)
        {
            textureUsed = useData("PointLightTexture");
        }
    }
    if (_shadowTechnique && _shadowMode == 1)
        useData(_lightKind == kPoint ? "DepthShadowCube" : "DepthShadow2D");

    const std::string number = std::to_string(_light->getLightNum());
    const std::string text =
        lightTemplate->fill(dataSets, {{"number", number},
                                       {"bakedLight", _baked ? "true" : "false"},
                                       {"addLight", _baked ? "quvfx_AddBakedLight(light);" : "quvfx_AddLight(light);"}});
    if (text.empty())
        return;
    const osg::ref_ptr<EffectAttribute> attribute = EffectCache::instance().getEffect(text);
    if (attribute != _effectAttribute)
    {
        osg::ref_ptr<osg::Node> source;
        _lightSource.lock(source);
        if (_textureMatrixCallback)
        {
            if (source)
                source->removeCullCallback(_textureMatrixCallback.get());
            _textureMatrixCallback = nullptr;
        }
        _effectAttribute = attribute;
        _effectCallback->setEffectAttribute(attribute.get());
        if (_shadowTechnique)
            _shadowTechnique->setEffect(attribute ? attribute->effect.get() : nullptr);
        osg::Uniform* matrix = attribute && textureUsed ? attribute->effect->getProperty("quvfx_LightMatrix" + number) : nullptr;
        if (matrix)
        {
            _textureMatrixCallback = new quvosg::MatrixUniformUpdateCallback(1);
            _textureMatrixCallback->addUniform(matrix);
            if (source)
                source->addCullCallback(_textureMatrixCallback.get());
        }
        updateTextureMatrix();
    }
    if (_effectAttribute && textureUsed)
        _effectAttribute->effect->setTexture("quvfx_LightTexture" + number, _texture.get());
}

} // namespace quvfx
