#include "effects/builtin/GeneratedEffects.h"

#include "effects/builtin/StateAttributeFXVisitor.h"

#include <osg/Node>

#include <string>

void applyGeneratedEffects(osg::Node* node, quvfx::EffectComposerAttribute* composerAttribute,
                           quvfx::EffectCache* effectCache, int flags, const char* name, int nameFlags)
{
    if (!node)
        return;
    const std::string subNode = name ? name : "";
    // Stand-in: the 3ds Max (0x200) and Cal3D (0x400) material visitors are not built yet.
    if (flags & (0x800 | 0x1000))
    {
        StateAttributeFXVisitor visitor(subNode, static_cast<unsigned>(nameFlags), flags, composerAttribute,
                                        effectCache);
        node->accept(visitor);
    }
}

void applyHardwareSkinningEffect(osg::Node*, bool, quvfx::EffectCache*, const char*, int) {}

quvfx::Effect* createLightingModelEffect(int, int)
{
    return nullptr;
}
