#include "effects/builtin/FogAttribute.h"

#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/language/Template.h"
#include "effects/language/TemplateManager.h"

namespace quvfx {

FogAttribute::FogAttribute()
{
    osg::Fog::setMode(EXP2);
    setDensity(0.01f);
    setStart(0.0f);
    setEnd(200.0f);
    setColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    updateEffect();
}

FogAttribute::FogAttribute(const osg::Fog& fog) : osg::Fog(fog, osg::CopyOp::SHALLOW_COPY)
{
    updateEffect();
}

// The attribute's copy shares the shader component, which is the effect.
FogAttribute::FogAttribute(const FogAttribute& other, const osg::CopyOp& copyop)
    : osg::Fog(other, copyop), _effectAttribute(other._effectAttribute)
{
}

FogAttribute::~FogAttribute() = default;

void FogAttribute::setMode(Mode mode)
{
    if (mode == getMode())
        return;
    osg::Fog::setMode(mode);
    updateEffect();
}

void FogAttribute::updateEffect()
{
    const osg::ref_ptr<quv::TemplateManager> manager = EffectCache::instance().getTemplateManager("fx/fog.quvfx");
    const quv::Template* fog = manager ? manager->getTemplate("Fog") : nullptr;
    if (!fog)
        return;
    const char* dataName = "FogModeExp2";
    if (getMode() == EXP)
        dataName = "FogModeExp";
    else if (getMode() == LINEAR)
        dataName = "FogModeLinear";
    std::vector<const quv::TemplateData*> dataSets;
    if (const quv::TemplateData* data = manager->getTemplateData(dataName))
        dataSets.push_back(data);
    const std::string text = fog->fill(dataSets, {});
    if (text.empty())
        return;
    if (osg::ref_ptr<EffectAttribute> attribute = EffectCache::instance().getEffect(text))
    {
        setShaderComponent(attribute->effect.get());
        _effectAttribute = attribute;
    }
}

} // namespace quvfx

quvfx::FogAttribute* getOrCreateFogAttribute(osg::StateSet* stateSet)
{
    osg::StateAttribute* current = stateSet->getAttribute(osg::StateAttribute::FOG);
    if (auto* existing = dynamic_cast<quvfx::FogAttribute*>(current))
        return existing;
    const auto* plain = dynamic_cast<osg::Fog*>(current);
    osg::ref_ptr<quvfx::FogAttribute> fog = plain ? new quvfx::FogAttribute(*plain) : new quvfx::FogAttribute;
    stateSet->setAttribute(fog.get());
    return fog.get();
}
