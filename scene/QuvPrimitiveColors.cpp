// The node colour members of on-the-fly geometry: with a colour array, the
// sub-node name selects vertices (a layer name, a vertex number, or no name
// for all of them).

#include "scene/QuvPrimitive.h"

#include "scene/ColorOperations.h"
#include "scene/OptionalName.h"

#include <cstdlib>

namespace {

// The name read as a whole decimal number.
bool numberOf(const char* name, int& number)
{
    if (!name || !*name)
        return false;
    char* end = nullptr;
    const long value = std::strtol(name, &end, 10);
    if (*end != '\0')
        return false;
    number = static_cast<int>(value);
    return true;
}

bool hasName(const char* name) { return name && *name; }

} // namespace

void QuvPrimitive::forEachSelected(const char* name, const std::function<void(unsigned)>& f)
{
    const auto size = static_cast<unsigned>(_colors->size());
    if (!hasName(name))
    {
        for (unsigned i = 0; i < size; ++i)
            f(i);
        return;
    }
    auto layer = _layers.find(name);
    if (layer != _layers.end())
    {
        for (unsigned s = 0; s < layer->second->getNumPrimitiveSets(); ++s)
            if (auto* set = dynamic_cast<osg::DrawArrays*>(layer->second->getPrimitiveSet(s)))
                for (int i = set->getFirst(); i < set->getFirst() + set->getCount(); ++i)
                    if (i >= 0 && static_cast<unsigned>(i) < size)
                        f(static_cast<unsigned>(i));
        return;
    }
    int index = 0;
    if (numberOf(name, index) && validIndex(index, size))
        f(static_cast<unsigned>(index));
}

bool QuvPrimitive::colorIndexOf(const char* name, int& index) const
{
    index = 0;
    if (!hasName(name))
        return true;
    auto layer = _layers.find(name);
    if (layer != _layers.end())
    {
        for (unsigned s = 0; s < layer->second->getNumPrimitiveSets(); ++s)
        {
            const osg::PrimitiveSet* set = layer->second->getPrimitiveSet(s);
            if (set->getNumIndices() > 0)
            {
                index = static_cast<int>(set->index(0));
                return true;
            }
        }
        return false;
    }
    // A name that is neither a layer nor a number matches no vertex.
    return numberOf(name, index);
}

void QuvPrimitive::SetColor(float r, float g, float b, const char* name, int which, int flags)
{
    if (flags < 0)
        flags = GetOpMode();
    if (flags & 0x10)
        return QuvNode::SetColor(r, g, b, name, which, flags);
    if (which != 0)
        return setNodeColor(startNode(flags), nameOrEmpty(name), flags, osg::Vec4f(r, g, b, 1.0f), which, _colors.valid());
    int number = 0;
    if (!_colors && numberOf(name, number))
        ensureColorArray();
    if (!_colors)
        return setNodeColor(startNode(flags), nameOrEmpty(name), flags, osg::Vec4f(r, g, b, 1.0f), 0, false);
    forEachSelected(name, [&](unsigned i) {
        osg::Vec4& color = (*_colors)[i];
        color.set(r, g, b, color.a());
    });
    dirtyLayers(false);
}

void QuvPrimitive::SetAlpha(float alpha, const char* name, int flags)
{
    if (flags < 0)
        flags = GetOpMode();
    if (flags & 0x10)
        return QuvNode::SetAlpha(alpha, name, flags);
    int number = 0;
    if (!_colors && numberOf(name, number))
        ensureColorArray();
    if (!_colors)
        return QuvNode::SetAlpha(alpha, name, flags);
    forEachSelected(name, [&](unsigned i) { (*_colors)[i].a() = alpha; });
    if (alpha < 1.0f && !(flags & 0x20))
        makeNodeTransparent();
    dirtyLayers(false);
}

void QuvPrimitive::GetColor(float* out, const char* name, int which, int flags)
{
    if (flags < 0)
        flags = GetOpMode();
    if ((flags & 0x10) || which != 0)
        return QuvNode::GetColor(out, name, which, flags);
    int index = 0;
    float color[4];
    if (colorIndexOf(name, index) && GetVertexColor(index, color))
        std::copy(color, color + 3, out);
}

float QuvPrimitive::GetAlpha(const char* name, int flags)
{
    if (flags < 0)
        flags = GetOpMode();
    if (flags & 0x10)
        return QuvNode::GetAlpha(name, flags);
    int index = 0;
    float color[4];
    if (colorIndexOf(name, index) && GetVertexColor(index, color))
        return color[3];
    return 1.0f;
}
