#pragma once
// QuvEffect: the engine object behind an effect id (object type 25), a handle
// over one effect and the state attribute that puts it on nodes.
// Stand-in: properties, enabling, removal flags and the id records are not built yet.

#include "core/Object.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"

#include <osg/ref_ptr>

class QuvEffect : public quv::Object
{
public:
    // A handle over the effect (not null) with a new attribute over it.
    explicit QuvEffect(quvfx::Effect* effect);

    // 25.
    int GetObjectType() const override { return 25; }

    // The attribute placed on state sets (never null).
    quvfx::EffectAttribute* getAttribute() const { return _attribute.get(); }
    // The effect (never null).
    quvfx::Effect* getEffect() const { return _effect.get(); }

protected:
    ~QuvEffect() override = default;

private:
    osg::ref_ptr<quvfx::EffectAttribute> _attribute;
    osg::ref_ptr<quvfx::Effect> _effect;
};
