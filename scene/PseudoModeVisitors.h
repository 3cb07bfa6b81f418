#pragma once
// The per-node switches behind the engine's pseudo modes: culling, display
// lists, vertex buffers, animation pausing, particle emitters and automatic
// near/far clipping. Each visitor serves one call over the match roots of a
// named-node visit. Visitors that do not honour the operation flags always
// go on below a match, never override and visit all children. Each visitor
// references the name it searches for: the caller keeps it alive.

#include "scene/NamedNodeVisitor.h"

#include <osg/NodeCallback>
#include <osg/ref_ptr>

// Every node in reach: setCullingActive(value). Flags not honoured.
class SetCullingActiveVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetCullingActiveVisitor(const std::string& name, bool value);
    bool handleNode(osg::Node& node) override;

    bool value;
};

// Every drawable in reach: setUseDisplayList(value). Flags not honoured.
class SetDisplayListVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetDisplayListVisitor(const std::string& name, bool value);
    bool handleDrawable(osg::Drawable& drawable) override;

    bool value;
};

// Every drawable in reach: setUseVertexBufferObjects(value).
class SetVBOVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetVBOVisitor(const std::string& name, unsigned options, bool value);
    bool handleDrawable(osg::Drawable& drawable) override;

    bool value;
};

// Every node in reach: pauses or resumes animation-path callbacks, the
// particle systems of updaters (frozen) and sequences. Flags not honoured.
class PauseAnimationVisitor : public quvosg::NamedNodeVisitor
{
public:
    PauseAnimationVisitor(const std::string& name, bool pause);
    bool handleNode(osg::Node& node) override;

    bool pause;
};

// Every node in reach: switches particle emitters (an enabled one starts its
// life over) and the engine's particle systems.
class EnableParticleEmitters : public quvosg::NamedNodeVisitor
{
public:
    EnableParticleEmitters(const std::string& name, unsigned options, bool enable);
    bool handleNode(osg::Node& node) override;

    bool enable;
};

// Removes every near/far-disabling cull callback in reach; with a callback,
// puts that one back once on each match root (or the root).
class AutoClipVisitor : public quvosg::NamedNodeVisitor
{
public:
    // The callback may be null: then the callbacks are only removed.
    AutoClipVisitor(const std::string& name, unsigned options, osg::NodeCallback* callback);
    // Removes the callbacks; never reports the node handled.
    bool handleNode(osg::Node& node) override;
    void fallbackNode(osg::Node& node) override;

    osg::ref_ptr<osg::NodeCallback> callback;
};
