#pragma once
// QuvEffectComposer: the engine object behind an effect-composer id (object
// type 26), a handle over one composer and the state attribute that puts it
// on nodes.
// Stand-in: globals, effect membership, removal and the id records are not built yet.

#include "core/Object.h"
#include "effects/core/EffectComposer.h"
#include "effects/core/EffectComposerAttribute.h"

#include <osg/ref_ptr>

class QuvEffectComposer : public quv::Object
{
public:
    // A handle over the composer (not null) with a new attribute over it.
    explicit QuvEffectComposer(quvfx::EffectComposer* composer);

    // 26.
    int GetObjectType() const override { return 26; }

    // The attribute placed on state sets (never null).
    quvfx::EffectComposerAttribute* getAttribute() const { return _attribute.get(); }
    // The composer (never null).
    quvfx::EffectComposer* getComposer() const { return _composer.get(); }

protected:
    ~QuvEffectComposer() override = default;

private:
    osg::ref_ptr<quvfx::EffectComposerAttribute> _attribute;
    osg::ref_ptr<quvfx::EffectComposer> _composer;
};
