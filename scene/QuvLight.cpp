#include "scene/QuvLight.h"

#include "core/FiniteArguments.h"
#include "core/FloatToInt.h"
#include "effects/builtin/Light.h"
#include "effects/textures/QuvTexture.h"
#include "render/quvosg/GraphUtils.h"
#include "scene/QuvLightHandler.h"

#include <cstring>

namespace {

bool sameName(const char* name, const char* wanted)
{
    return name && std::strcmp(name, wanted) == 0;
}

} // namespace

QuvLight::QuvLight(int group, osg::LightSource* lightSource)
{
    _lightSource = lightSource;
    _light = lightSource ? lightSource->getLight() : nullptr;
    init(group);
    // The loaded model owns its light source until a script takes the light.
    _model = nullptr;
    _lightSourceHold = nullptr;
}

QuvLight::QuvLight(int group, QuvScene*)
{
    init(group);
}

QuvLight::QuvLight(QuvView*) : _headLight(true)
{
    init(-1);
}

QuvLight::~QuvLight()
{
    SetEnabled(false);
    if (QuvLightHandler* handler = QuvLightHandler::find())
        handler->removeFromGroup(this, _group);
    _effectLight = nullptr;
    _lightSourceHold = nullptr;
    _lightSource = nullptr;
    _light = nullptr;
}

void QuvLight::init(int group)
{
    _group = group;
    const int number = _headLight ? 0 : QuvLightHandler::instance().allocateLightNumber(group);
    _enabled = true;
    _groupActive = false;
    _alpha = 1.0f;
    _intensity = 1.0f;
    if (!_light)
        _light = new osg::Light;
    _light->setLightNum(number);
    osg::ref_ptr<osg::LightSource> source = _lightSource.get();
    if (!source)
    {
        source = new osg::LightSource;
        _lightSource = source.get();
    }
    source->setLight(nullptr);
    _model = source;
    _lightSourceHold = source;
    _effectLight = new quvfx::Light(_light.get(), source.get());
    SetColor(1.0f, 1.0f, 1.0f, nullptr, 1, 0);
    _baseDiffuse = _light->getDiffuse();
    if (_headLight)
        setGroupActive(true);
    else
        QuvLightHandler::instance().addToGroup(this, group);
}

osg::LightSource* QuvLight::getLightSource() const
{
    osg::ref_ptr<osg::LightSource> source;
    return _lightSource.lock(source) ? source.get() : nullptr;
}

void QuvLight::forgetLightSource()
{
    _lightSource = nullptr;
    if (_effectLight)
        _effectLight->forgetLightSource();
}

void QuvLight::adoptLightSource()
{
    osg::ref_ptr<osg::LightSource> source;
    if (_lightSource.lock(source))
    {
        _model = source;
        _lightSourceHold = source;
    }
}

void QuvLight::updateLightSource()
{
    const bool shines = _groupActive && _enabled && GetObjectActive();
    osg::ref_ptr<osg::LightSource> source;
    if (_lightSource.lock(source))
    {
        source->setLight(shines ? _light.get() : nullptr);
        source->setLocalStateSetModes(shines ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
    }
    if (_effectLight)
        _effectLight->setEnabled(shines);
}

void QuvLight::SetLightPosition(float x, float y, float z, float w)
{
    _light->setPosition(osg::Vec4(x, y, -z, w));
    _effectLight->checkLightType();
}

void QuvLight::SetDirection(float x, float y, float z)
{
    _light->setDirection(osg::Vec3(x, y, -z));
}

void QuvLight::SetSpotExponent(float exponent)
{
    _light->setSpotExponent(exponent);
}

void QuvLight::SetSpotCutoff(float cutoff)
{
    if (cutoff != 180.0f)
        cutoff = cutoff >= 90.0f ? 90.0f : (cutoff <= 0.0f ? 0.0f : cutoff);
    _light->setSpotCutoff(cutoff);
    _effectLight->checkLightType();
    _effectLight->updateTextureMatrix();
}

void QuvLight::SetConstantAttenuation(float value)
{
    _light->setConstantAttenuation(value);
}

void QuvLight::SetLinearAttenuation(float value)
{
    _light->setLinearAttenuation(value);
}

void QuvLight::SetQuadraticAttenuation(float value)
{
    _light->setQuadraticAttenuation(value);
}

void QuvLight::SetIntensity(float intensity)
{
    _intensity = intensity;
    _light->setDiffuse(osg::Vec4(_baseDiffuse.r() * intensity, _baseDiffuse.g() * intensity,
                                 _baseDiffuse.b() * intensity, _baseDiffuse.a()));
}

void QuvLight::SetEnabled(bool enabled)
{
    _enabled = enabled;
    updateLightSource();
}

int QuvLight::GetNumber() const
{
    return _light->getLightNum();
}

void QuvLight::SetShadowMode(int mode)
{
    _effectLight->setShadowMode(mode);
}

int QuvLight::GetShadowMode() const
{
    return _effectLight->getShadowMode();
}

void QuvLight::setGroupActive(bool active)
{
    _groupActive = active;
    updateLightSource();
}

void QuvLight::Remove()
{
    quvosg::removeFromParents(getLightSource());
    SetShadowMode(0);
    SetEnabled(false);
    QuvNode::Remove();
}

void QuvLight::SetObjectActive(bool active)
{
    QuvNode::SetObjectActive(active);
    updateLightSource();
}

int QuvLight::GetType() const
{
    return 15;
}

void QuvLight::SetTexture(QuvTexture* texture, const char* name, int unit, int sourceUnit,
                          const char* uniformName, int flags)
{
    if (sameName(name, "quvfx.light"))
        _effectLight->setTexture(texture ? texture->GetTexture() : nullptr);
    else
        QuvNode::SetTexture(texture, name, unit, sourceUnit, uniformName, flags);
}

void QuvLight::SetColor(float r, float g, float b, const char*, int which, int)
{
    const osg::Vec4 colour(r, g, b, _alpha);
    switch (which)
    {
    case 0:
        _baseDiffuse = colour;
        SetIntensity(_intensity);
        break;
    case 1:
        _light->setSpecular(colour);
        break;
    case 2:
        _light->setAmbient(colour);
        break;
    default:
        break;
    }
}

void QuvLight::GetColor(float* out, const char*, int which, int)
{
    osg::Vec4 colour;
    if (which == 0)
        colour = _light->getDiffuse();
    else if (which == 1)
        colour = _light->getSpecular();
    else if (which == 2)
        colour = _light->getAmbient();
    out[0] = colour.r();
    out[1] = colour.g();
    out[2] = colour.b();
}

void QuvLight::SetAlpha(float alpha, const char*, int)
{
    _alpha = alpha;
    _baseDiffuse.a() = alpha;
    SetIntensity(_intensity);
    osg::Vec4 specular = _light->getSpecular();
    specular.a() = alpha;
    _light->setSpecular(specular);
    osg::Vec4 ambient = _light->getAmbient();
    ambient.a() = alpha;
    _light->setAmbient(ambient);
}

float QuvLight::GetAlpha(const char*, int)
{
    return _alpha;
}

void QuvLight::SetProperty(const char* property, float* values, int count)
{
    if (count < 1 || !values)
        return;
    if (sameName(property, "shadow_texture_size"))
    {
        // The size is the shadow map's, in pixels.
        if (!quv::acceptFinite("Node_SetProperty", {values[0]}))
            return;
        const int size = quv::truncateToInt(values[0]);
        _effectLight->setShadowSize(size < 2 ? 1 : size);
    }
    else if (sameName(property, "baked_light"))
        _effectLight->setBaked(values[0] == -1.0f ? !_effectLight->getBaked() : values[0] != 0.0f);
}

int QuvLight::GetProperty(const char* property, float* values, int count)
{
    if (count <= 0 || !values)
        return 0;
    if (sameName(property, "shadow_texture_size"))
    {
        values[0] = static_cast<float>(_effectLight->getShadowSize());
        return 1;
    }
    if (sameName(property, "baked_light"))
    {
        values[0] = _effectLight->getBaked() ? 1.0f : 0.0f;
        return 1;
    }
    return 0;
}
