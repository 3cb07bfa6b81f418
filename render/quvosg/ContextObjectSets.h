#pragma once
// quvosg::ContextObjectSets: keeps the GL object sets of a graphics context
// (the managers of its buffer objects, textures, programs, shaders and
// display lists) for the keeper's lifetime, beyond the context itself.
//
// Textures and buffer objects of the scene graph point at the set that holds
// their GL object. The sets go with the last use of the context id; a texture
// or buffer object destroyed after that writes into the freed set (a crash,
// or a wait on a freed mutex). At shutdown the keeper is made while the
// context exists: releaseAll lets go of everything the sets hold and detaches
// the textures and buffer objects, so their later destruction touches no set;
// programs, shaders and display lists destroyed later only queue their names
// into the kept sets, which the keeper discards when it dies.

namespace quvosg {

class ContextObjectSets
{
public:
    // Takes one use of the context id, so that its sets stay; holds nothing
    // when the id has no sets (nothing was ever made for it).
    explicit ContextObjectSets(unsigned contextID);
    // Discards what the sets gathered since (no GL call: the context is gone)
    // and gives the use back; the sets go with the last use.
    ~ContextObjectSets();
    ContextObjectSets(const ContextObjectSets&) = delete;
    ContextObjectSets& operator=(const ContextObjectSets&) = delete;

    // Lets go of every GL object the sets hold and detaches the textures and
    // buffer objects from them: deleted through GL when the context is
    // current on the calling thread, discarded otherwise.
    void releaseAll(bool contextCurrent);

private:
    unsigned _contextID;
    bool _held = false;
};

} // namespace quvosg
