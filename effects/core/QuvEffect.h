#pragma once
// QuvEffect: the engine object behind an effect id (object type 25), a handle
// over one effect and the state attribute that puts it on nodes. State sets
// and composers hold the attribute and the effect themselves, so an effect
// removed from its table keeps working where it was applied unless its remove
// flags (the pseudo property "effect.remove_flags") say otherwise.
//
// While the handle has an id, the effect and the attribute carry it as their
// user data (QuvEffectData), so an effect met in a composer or an attribute on
// a state set leads back to its id. Main thread only.

#include "core/Object.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"

#include <osg/ref_ptr>

namespace osg {
class Texture;
} // namespace osg

// The id of a registered effect, the user data of its effect and attribute.
struct QuvEffectData : public osg::Referenced
{
    explicit QuvEffectData(int effectId) : id(effectId) {}
    int id;
};

// Takes the attribute off every state set that holds it.
void quvDetachFromStateSets(osg::StateAttribute* attribute);
// Sets the id record (null clears it) as the user data of a component and its attribute.
void quvMarkWithId(osg::Object* component, osg::Object* attribute, osg::Referenced* record);

class QuvEffect : public quv::Object
{
public:
    // Bits of the remove flags: detach from every state set, leave every composer.
    static constexpr int UNAPPLY_STATE_SETS = 1;
    static constexpr int UNAPPLY_COMPOSERS = 2;

    // A handle over the effect (not null) with a new attribute named like it.
    explicit QuvEffect(quvfx::Effect* effect);

    // 25.
    int GetObjectType() const override { return 25; }
    // Takes the id when the handle has none and marks effect and attribute with it.
    void SetID(int id) override;
    // Unapplies by the remove flags, clears the marks, id -1.
    void Remove() override;

    // -1 toggles the effect; any other value enables it when not 0.
    void SetEnabled(int value);
    // Sets element 0 of the value property from the first values (ints
    // truncated, bools as != 0, matrices in storage order), or the remove
    // flags; warns of an unknown name or too few values and changes nothing.
    void SetProperty(const char* name, const float* values, int count);
    // Writes element 0 of the value property (or the remove flags) as floats;
    // the number written, 0 for a null or unknown name, too little room or a
    // type it does not read.
    int GetProperty(const char* name, float* out, int capacity);
    // Replaces the texture of the texture property; warns when there is none.
    void SetTextureProperty(const char* name, osg::Texture* texture);
    // UNAPPLY_STATE_SETS and UNAPPLY_COMPOSERS bits; other bits are ignored.
    void Unapply(int flags);

    // The id the effect is marked with; -1 when it carries none.
    static int GetEffectID(const quvfx::Effect* effect);

    // The attribute placed on state sets (never null).
    quvfx::EffectAttribute* getAttribute() const { return _attribute.get(); }
    // The effect (never null).
    quvfx::Effect* getEffect() const { return _effect.get(); }

protected:
    // Releases the effect, then the attribute.
    ~QuvEffect() override;

private:
    int _removeFlags = 0;
    osg::ref_ptr<quvfx::EffectAttribute> _attribute;
    osg::ref_ptr<quvfx::Effect> _effect;
};
