#pragma once
// QuvEffectComposer: the engine object behind an effect-composer id (object
// type 26), a handle over one composer and the state attribute that puts it
// on nodes.
// Stand-in: composers are not built yet; the handle holds only its attribute.

#include "core/Object.h"
#include "effects/core/EffectComposerAttribute.h"

#include <osg/ref_ptr>

class QuvEffectComposer : public quv::Object
{
public:
    // A handle with a new attribute.
    QuvEffectComposer() : _attribute(new quvfx::EffectComposerAttribute) {}

    // 26.
    int GetObjectType() const override { return 26; }

    // The attribute placed on state sets (never null).
    quvfx::EffectComposerAttribute* getAttribute() const { return _attribute.get(); }

protected:
    ~QuvEffectComposer() override = default;

private:
    osg::ref_ptr<quvfx::EffectComposerAttribute> _attribute;
};
