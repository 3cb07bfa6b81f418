#include "effects/core/QuvEffectComposer.h"

#include "effects/core/QuvEffect.h"

QuvEffectComposer::QuvEffectComposer(quvfx::EffectComposer* composer)
    : _attribute(new quvfx::EffectComposerAttribute(composer)), _composer(composer)
{
    _attribute->setName(composer->getName());
}

QuvEffectComposer::~QuvEffectComposer()
{
    _composer = nullptr;
    _attribute = nullptr;
}

void QuvEffectComposer::SetID(int id)
{
    if (_id != -1)
        return;
    _id = id;
    quvMarkWithId(_composer.get(), _attribute.get(), new QuvEffectComposerData(id));
}

void QuvEffectComposer::Remove()
{
    quvMarkWithId(_composer.get(), _attribute.get(), nullptr);
    _id = -1;
}

void QuvEffectComposer::AddGlobals(std::istream& stream, const std::string& sourceName)
{
    _composer->addGlobals(stream, sourceName);
}

void QuvEffectComposer::AddEffect(QuvEffect* effect)
{
    if (effect)
        _composer->addEffect(effect->getEffect());
}

void QuvEffectComposer::RemoveEffect(QuvEffect* effect)
{
    if (effect)
        _composer->removeEffect(effect->getEffect());
}

void QuvEffectComposer::ClearEffects() { _composer->clearEffects(); }

void QuvEffectComposer::Unapply() { quvDetachFromStateSets(_attribute.get()); }
