#include "scene/RememberingCopyOp.h"

#include <osg/Array>
#include <osg/Callback>
#include <osg/Drawable>
#include <osg/Image>
#include <osg/Node>
#include <osg/PrimitiveSet>
#include <osg/Program>
#include <osg/Shape>
#include <osg/StateSet>
#include <osg/Texture>
#include <osg/Uniform>
#include <osg/UserDataContainer>

#include <set>
#include <vector>

RememberingCopyOp::RememberingCopyOp(CopyFlags flags)
    : osg::CopyOp(flags & ~DEEP_COPY_USERDATA), _copyUserData((flags & DEEP_COPY_USERDATA) != 0)
{
}

template <class T, class Copy>
T* RememberingCopyOp::remembered(const T* source, Copy copy) const
{
    if (!source)
        return nullptr;
    const auto found = _copies.find(source);
    if (found != _copies.end())
        return dynamic_cast<T*>(found->second.get());
    T* made = copy();
    _copies[source] = made;
    return made;
}

// Every type the library's copy clones as it stands, remembered.
#define QUV_REMEMBERED(Type)                                                                                          \
    osg::Type* RememberingCopyOp::operator()(const osg::Type* source) const                                            \
    {                                                                                                                  \
        return remembered(source, [&] { return osg::CopyOp::operator()(source); });                                    \
    }
QUV_REMEMBERED(Object)
QUV_REMEMBERED(Node)
QUV_REMEMBERED(StateSet)
QUV_REMEMBERED(Texture)
QUV_REMEMBERED(Image)
QUV_REMEMBERED(Array)
QUV_REMEMBERED(PrimitiveSet)
QUV_REMEMBERED(Shape)
QUV_REMEMBERED(Uniform)
QUV_REMEMBERED(Callback)
QUV_REMEMBERED(StateAttributeCallback)
QUV_REMEMBERED(UniformCallback)
#undef QUV_REMEMBERED

osg::Drawable* RememberingCopyOp::operator()(const osg::Drawable* drawable) const
{
    return remembered(drawable, [&] {
        osg::Drawable* copy = osg::CopyOp::operator()(drawable);
        // A geometry's copy turns vertex buffer objects on when an array it
        // holds has one already (an array shared with a geometry that uses
        // them): the copy keeps its source's switch, and only the switch.
        if (copy && copy != drawable && copy->getUseVertexBufferObjects() != drawable->getUseVertexBufferObjects())
            copy->osg::Drawable::setUseVertexBufferObjects(drawable->getUseVertexBufferObjects());
        return copy;
    });
}

osg::StateAttribute* RememberingCopyOp::operator()(const osg::StateAttribute* attribute) const
{
    return remembered(attribute, [&] {
        osg::StateAttribute* copy = osg::CopyOp::operator()(attribute);
        if (copy)
            shareShaders(*attribute, *copy);
        return copy;
    });
}

void RememberingCopyOp::shareShaders(const osg::StateAttribute& source, osg::StateAttribute& copy) const
{
    const auto* from = dynamic_cast<const osg::Program*>(&source);
    auto* program = dynamic_cast<osg::Program*>(&copy);
    if (!from || !program || program == from || program->getNumShaders() != from->getNumShaders())
        return;
    // The program's copy cloned each shader for itself, in the source's order.
    std::vector<osg::ref_ptr<osg::Shader>> shaders;
    bool changed = false;
    for (unsigned i = 0; i < from->getNumShaders(); ++i)
    {
        osg::Shader* made = program->getShader(i);
        shaders.push_back(remembered(from->getShader(i), [made] { return made; }));
        changed = changed || shaders.back() != made;
    }
    if (!changed)
        return;
    while (program->getNumShaders() > 0)
        program->removeShader(program->getShader(0));
    for (const osg::ref_ptr<osg::Shader>& shader : shaders)
        program->addShader(shader.get());
}

void RememberingCopyOp::finish() const
{
    if (!_copyUserData)
        return;
    // A container's copy adds entries of its own (its user objects), which
    // may carry containers in turn: go on until a pass finds nothing new.
    std::set<const osg::Referenced*> seen;
    for (bool more = true; more;)
    {
        more = false;
        std::vector<std::pair<const osg::Referenced*, osg::Referenced*>> pending;
        for (const auto& entry : _copies)
            if (seen.insert(entry.first).second)
                pending.emplace_back(entry.first, entry.second.get());
        for (const auto& entry : pending)
        {
            const auto* source = dynamic_cast<const osg::Object*>(entry.first);
            auto* copy = dynamic_cast<osg::Object*>(entry.second);
            const osg::UserDataContainer* container = source ? source->getUserDataContainer() : nullptr;
            if (!container || !copy || copy == source || copy->getUserDataContainer() != container)
                continue;
            copy->setUserDataContainer(remembered(container, [&] { return osg::clone(container, *this); }));
            more = true;
        }
    }
}
