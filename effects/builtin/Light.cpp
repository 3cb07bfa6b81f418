#include "effects/builtin/Light.h"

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

void removeUserValue(osg::Light* light, const char* name)
{
    quvosg::removeNamedUserObject(light, name);
}

} // namespace

Light::Light(osg::Light* light, osg::LightSource* lightSource) : _light(light), _lightSource(lightSource)
{
    if (!_light)
        return;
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
}

Light::~Light() = default;

void Light::setEnabled(bool enabled)
{
    _enabled = enabled;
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
}

void Light::setShadowMode(int mode)
{
    if (mode == _shadowMode)
        return;
    if (mode != 0 && mode != 1)
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid shadow mode (" << mode << ")" << std::endl;
        mode = 0;
    }
    _shadowMode = mode;
    if (!_light)
        return;
    if (mode != 0)
        _light->setUserValue(kShadowMode, mode);
    else
        removeUserValue(_light, kShadowMode);
}

void Light::setShadowSize(int size)
{
    const int stored = size < 2 ? 1 : size;
    if (stored == _shadowSize)
        return;
    _shadowSize = stored;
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
}

void Light::checkLightType() {}

void Light::updateTextureMatrix() {}

} // namespace quvfx
