#include "effects/core/QuvEffect.h"

#include "core/FloatToInt.h"

#include <osg/Notify>
#include <osg/StateSet>
#include <osg/Texture>
#include <osg/Uniform>

#include <algorithm>
#include <string>

namespace {

const char* const kRemoveFlagsProperty = "effect.remove_flags";

enum class Family
{
    Float, // floats, vectors and matrices
    Int,
    Bool,
    Other
};

Family familyOf(osg::Uniform::Type type)
{
    switch (type)
    {
    case osg::Uniform::FLOAT:
    case osg::Uniform::FLOAT_VEC2:
    case osg::Uniform::FLOAT_VEC3:
    case osg::Uniform::FLOAT_VEC4:
    case osg::Uniform::FLOAT_MAT2:
    case osg::Uniform::FLOAT_MAT3:
    case osg::Uniform::FLOAT_MAT4:
        return Family::Float;
    case osg::Uniform::INT:
    case osg::Uniform::INT_VEC2:
    case osg::Uniform::INT_VEC3:
    case osg::Uniform::INT_VEC4:
        return Family::Int;
    case osg::Uniform::BOOL:
    case osg::Uniform::BOOL_VEC2:
    case osg::Uniform::BOOL_VEC3:
    case osg::Uniform::BOOL_VEC4:
        return Family::Bool;
    default:
        return Family::Other;
    }
}

void warnInvalidName(const char* name)
{
    osg::notify(osg::WARN) << "** WARNING: Invalid effect property name: '" << name << "'" << std::endl;
}

void warnTooFewValues(const char* name, int needed, int given)
{
    osg::notify(osg::WARN) << "** WARNING: Effect property '" << name << "' requires " << needed << " values, only "
                           << given << " provided." << std::endl;
}

// The value property of that name after the name and room checks (each
// warned); null when they fail.
osg::Uniform* checkedProperty(const quvfx::Effect& effect, const char* name, int room)
{
    osg::Uniform* uniform = effect.getProperty(name);
    if (!uniform)
    {
        warnInvalidName(name);
        return nullptr;
    }
    const int needed = osg::Uniform::getTypeNumComponents(uniform->getType());
    if (room < needed)
    {
        warnTooFewValues(name, needed, room);
        return nullptr;
    }
    return uniform;
}

} // namespace

void quvDetachFromStateSets(osg::StateAttribute* attribute)
{
    // Removing changes the parent list, so walk a copy.
    const osg::StateAttribute::ParentList parents = attribute->getParents();
    for (osg::StateSet* stateSet : parents)
        stateSet->removeAttribute(attribute);
}

void quvMarkWithId(osg::Object* component, osg::Object* attribute, osg::Referenced* record)
{
    component->setUserData(record);
    attribute->setUserData(record);
}

QuvEffect::QuvEffect(quvfx::Effect* effect) : _attribute(new quvfx::EffectAttribute(effect)), _effect(effect)
{
    _attribute->setName(effect->getName());
}

QuvEffect::~QuvEffect()
{
    _effect = nullptr;
    _attribute = nullptr;
}

void QuvEffect::SetID(int id)
{
    if (_id != -1)
        return;
    _id = id;
    quvMarkWithId(_effect.get(), _attribute.get(), new QuvEffectData(id));
}

void QuvEffect::Remove()
{
    Unapply(_removeFlags);
    quvMarkWithId(_effect.get(), _attribute.get(), nullptr);
    _id = -1;
}

void QuvEffect::SetEnabled(int value)
{
    _effect->setEnabled(value == -1 ? !_effect->getEnabled() : value != 0);
}

void QuvEffect::SetProperty(const char* name, const float* values, int count)
{
    if (!name)
        return;
    if (std::string(name) == kRemoveFlagsProperty)
    {
        if (count >= 1)
            _removeFlags = quv::truncateToInt(values[0]);
        return;
    }
    osg::Uniform* uniform = checkedProperty(*_effect, name, count);
    if (!uniform)
        return;
    const int needed = osg::Uniform::getTypeNumComponents(uniform->getType());
    switch (familyOf(uniform->getType()))
    {
    case Family::Float:
        std::copy(values, values + needed, &(*uniform->getFloatArray())[0]);
        break;
    case Family::Int:
        for (int i = 0; i < needed; ++i)
            (*uniform->getIntArray())[i] = quv::truncateToInt(values[i]);
        break;
    case Family::Bool:
        for (int i = 0; i < needed; ++i)
            (*uniform->getIntArray())[i] = values[i] != 0.0f ? 1 : 0;
        break;
    case Family::Other:
        return;
    }
    uniform->dirty();
}

int QuvEffect::GetProperty(const char* name, float* out, int capacity)
{
    if (!name)
        return 0;
    if (std::string(name) == kRemoveFlagsProperty)
    {
        if (capacity < 1)
            return 0;
        out[0] = static_cast<float>(_removeFlags);
        return 1;
    }
    osg::Uniform* uniform = checkedProperty(*_effect, name, capacity);
    if (!uniform)
        return 0;
    const int needed = osg::Uniform::getTypeNumComponents(uniform->getType());
    switch (familyOf(uniform->getType()))
    {
    case Family::Float:
        std::copy_n(&(*uniform->getFloatArray())[0], needed, out);
        return needed;
    case Family::Int:
    case Family::Bool:
        for (int i = 0; i < needed; ++i)
            out[i] = static_cast<float>((*uniform->getIntArray())[i]);
        return needed;
    case Family::Other:
        return 0;
    }
    return 0;
}

void QuvEffect::SetTextureProperty(const char* name, osg::Texture* texture)
{
    if (name && !_effect->setTexture(name, texture))
        warnInvalidName(name);
}

void QuvEffect::Unapply(int flags)
{
    if (flags & UNAPPLY_STATE_SETS)
        quvDetachFromStateSets(_attribute.get());
    if (flags & UNAPPLY_COMPOSERS)
        _effect->removeFromComposers();
}

int QuvEffect::GetEffectID(const quvfx::Effect* effect)
{
    const auto* data = effect ? dynamic_cast<const QuvEffectData*>(effect->getUserData()) : nullptr;
    return data ? data->id : -1;
}
