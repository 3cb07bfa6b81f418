#pragma once
// QuvEffectComposer: the engine object behind an effect-composer id (object
// type 26), a handle over one composer and the state attribute that puts it
// on nodes. A removed composer stays on the state sets it was applied to.
// While the handle has an id, composer and attribute carry it as their user
// data (QuvEffectComposerData). Main thread only.

#include "core/Object.h"
#include "effects/core/EffectComposer.h"
#include "effects/core/EffectComposerAttribute.h"

#include <osg/ref_ptr>

#include <istream>
#include <string>

class QuvEffect;

// The id of a registered composer, the user data of its composer and attribute.
struct QuvEffectComposerData : public osg::Referenced
{
    explicit QuvEffectComposerData(int composerId) : id(composerId) {}
    int id;
};

class QuvEffectComposer : public quv::Object
{
public:
    // A handle over the composer (not null) with a new attribute named like it.
    explicit QuvEffectComposer(quvfx::EffectComposer* composer);

    // 26.
    int GetObjectType() const override { return 26; }
    // Takes the id when the handle has none and marks composer and attribute with it.
    void SetID(int id) override;
    // Clears the marks, id -1; the composer stays where it was applied.
    void Remove() override;

    // Adds the text's "Global" blocks (warnings name the source).
    void AddGlobals(std::istream& stream, const std::string& sourceName);
    // Makes the effect the composer's own for its Type; nothing for null.
    void AddEffect(QuvEffect* effect);
    // Lets go of the effect when it is the composer's own; nothing for null.
    void RemoveEffect(QuvEffect* effect);
    // Lets go of every own effect.
    void ClearEffects();
    // Takes the attribute off every state set holding it.
    void Unapply();

    // The attribute placed on state sets (never null).
    quvfx::EffectComposerAttribute* getAttribute() const { return _attribute.get(); }
    // The composer (never null).
    quvfx::EffectComposer* getComposer() const { return _composer.get(); }

protected:
    // Releases the composer, then the attribute.
    ~QuvEffectComposer() override;

private:
    osg::ref_ptr<quvfx::EffectComposerAttribute> _attribute;
    osg::ref_ptr<quvfx::EffectComposer> _composer;
};
