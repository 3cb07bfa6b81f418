#pragma once
// Applying single attributes through osg::State's out-of-line members.
//
// osg::State's inline applyAttribute and applyTextureAttribute index its
// attribute maps in the caller's code. Those maps are keyed by
// osg::StateAttribute::Type, and the engine's own attribute types (1001, 2000
// and up, 10000 and up) lie outside that enumeration's values: code compiled
// here with checks on enumeration loads would trip over every such key, and the
// map code instantiated here would be exported and run by libosg in place of its
// own. These functions leave every map operation to libosg, except the global
// defaults, which osg::State offers only inline: this file is built without
// the check on enumeration loads.

namespace osg {
class State;
class StateAttribute;
} // namespace osg

namespace quvosg {

// Applies the attribute unless the state already counts it as applied, and
// records it as the last applied of its type and member, marked changed so that
// the next state apply restores what the state sets ask for. Answers whether it
// was applied.
bool applyAttribute(osg::State& state, const osg::StateAttribute* attribute);

// The same on a texture unit; false also when the unit cannot be made active.
bool applyTextureAttribute(osg::State& state, unsigned unit, const osg::StateAttribute* attribute);

// Makes the attribute the one the state applies where no state set gives one of
// its type and member.
void setGlobalDefaultAttribute(osg::State& state, const osg::StateAttribute* attribute);

// The attribute of the type (member 0) that the state applies on the texture
// unit where no state set gives one; null when none was set.
const osg::StateAttribute* getGlobalDefaultTextureAttribute(osg::State& state, unsigned unit, int type);

} // namespace quvosg
