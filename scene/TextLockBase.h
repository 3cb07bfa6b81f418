#pragma once
// TextLockBase: an osgText drawable whose glyph layout can be held back while
// several settings change. osgText lays the glyphs out again after every
// setter; between lockText and unlockText (TextUtils) the drawable only
// remembers that a layout is due and runs it once at the end, or earlier
// when someone asks for its bound.

#include <osg/CopyOp>
#include <osgText/Text>
#include <osgText/Text3D>

// The lock count and pending flag shared by both drawable kinds.
class TextLockUpdate
{
public:
    TextLockUpdate() = default;
    // A copy starts unlocked with nothing pending.
    TextLockUpdate(const TextLockUpdate&) {}
    TextLockUpdate& operator=(const TextLockUpdate&) { return *this; }
    virtual ~TextLockUpdate() = default;

    // Lays the glyphs out now (the drawable kind's own computation).
    virtual void runUpdate() = 0;

    bool updatePending = false;
    int lockCount = 0;
};

template <class T>
class TextLockBase : public T, public TextLockUpdate
{
public:
    TextLockBase() = default;
    // Always a shallow copy of the drawable, whatever the CopyOp asks.
    TextLockBase(const TextLockBase& other, const osg::CopyOp& /*copyop*/)
        : T(other, osg::CopyOp::SHALLOW_COPY), TextLockUpdate()
    {
    }

    osg::Object* cloneType() const override { return new TextLockBase(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new TextLockBase(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const TextLockBase*>(object) != nullptr;
    }

    // A held-back layout runs first, so the bound is that of the current settings.
    osg::BoundingBox computeBoundingBox() const override
    {
        if (updatePending)
        {
            auto* self = const_cast<TextLockBase*>(this);
            self->updatePending = false;
            self->runUpdate();
        }
        return T::computeBoundingBox();
    }

    void runUpdate() override { T::computeGlyphRepresentation(); }

protected:
    ~TextLockBase() override = default;

    void computeGlyphRepresentation() override
    {
        if (lockCount <= 0)
        {
            updatePending = false;
            T::computeGlyphRepresentation();
            return;
        }
        updatePending = true;
        this->dirtyBound();
    }
};

using LockableText = TextLockBase<osgText::Text>;
using LockableText3D = TextLockBase<osgText::Text3D>;
