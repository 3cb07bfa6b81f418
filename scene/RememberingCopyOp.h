#pragma once
// RememberingCopyOp: a copy operation that makes one copy of each object.
//
// osg::CopyOp clones an object each time a holder asks for it, so a deep copy
// of a graph that shares a child, a state set or an array holds as many
// copies of it as it has holders, and a file written from the copy differs
// from one written from the source. This operation remembers every object it
// has handed out a copy of and hands the same copy out again.
//
// Two holders clone outside the operation's reach. An object's copy
// constructor clones its user-data container itself: with DEEP_COPY_USERDATA
// the copies first share their sources' containers, and `finish` gives each
// the one copy of its source's. A program's copy clones its shaders itself:
// the operation swaps those clones for the copies it remembers. A drawable's
// copy keeps its source's vertex-buffer switch, which a geometry's copy would
// turn on for an array that has a buffer already. Call `finish`
// once after the last clone and before the copy is used. One operation
// serves one copy, on one thread.

#include <osg/CopyOp>
#include <osg/ref_ptr>

#include <map>

class RememberingCopyOp : public osg::CopyOp
{
public:
    // The flags as osg::CopyOp's.
    explicit RememberingCopyOp(CopyFlags flags);

    osg::Object* operator()(const osg::Object* object) const override;
    osg::Node* operator()(const osg::Node* node) const override;
    osg::Drawable* operator()(const osg::Drawable* drawable) const override;
    osg::StateSet* operator()(const osg::StateSet* stateSet) const override;
    osg::StateAttribute* operator()(const osg::StateAttribute* attribute) const override;
    osg::Texture* operator()(const osg::Texture* texture) const override;
    osg::Image* operator()(const osg::Image* image) const override;
    osg::Array* operator()(const osg::Array* array) const override;
    osg::PrimitiveSet* operator()(const osg::PrimitiveSet* primitives) const override;
    osg::Shape* operator()(const osg::Shape* shape) const override;
    osg::Uniform* operator()(const osg::Uniform* uniform) const override;
    osg::Callback* operator()(const osg::Callback* callback) const override;
    osg::StateAttributeCallback* operator()(const osg::StateAttributeCallback* callback) const override;
    osg::UniformCallback* operator()(const osg::UniformCallback* callback) const override;

    // With DEEP_COPY_USERDATA: gives every copy made so far the one copy of
    // its source's user-data container. Otherwise nothing.
    void finish() const;

private:
    // The copy made earlier for the source, or the one `copy` makes now.
    template <class T, class Copy>
    T* remembered(const T* source, Copy copy) const;
    // A program copy's shaders: the copies made for the source's shaders.
    void shareShaders(const osg::StateAttribute& source, osg::StateAttribute& copy) const;

    mutable std::map<const osg::Referenced*, osg::ref_ptr<osg::Referenced>> _copies;
    bool _copyUserData;
};
