#pragma once
// The state of one QuvRenderNode and the two registries all render nodes
// share (main thread only). Internal to the render node's sources.

#include "effects/textures/QuvTexture.h"
#include "render/RenderNodeAutoCull.h"
#include "render/quvosg/Camera.h"

#include <osg/Camera>
#include <osg/Matrixd>
#include <osg/ref_ptr>

#include <map>
#include <set>

class QuvRenderNode;

struct QuvRenderNodePrivate
{
    // The viewport is not an explicit one (none, or set through SetScale's size mode).
    bool autoViewport = false;
    bool generateMipMaps = false;
    // Colour-attachment samples; negative: from the options.
    int multiSamples = 0;
    // Colour samples of multisampled colour attachments; nothing changes it.
    int colorSamples = 0;
    // The node's own projection, used while the view is not inherited.
    osg::Matrixd projection = osg::Matrixd::perspective(40.0, 1.3333, 0.1, 1000.0);
    osg::ref_ptr<osg::Node> scene;
    osg::ref_ptr<quvosg::Camera> camera;
    // Attached textures by osg::Camera::BufferComponent.
    std::map<int, osg::ref_ptr<QuvTexture>> textures;
    // Set exactly while auto-cull is on.
    osg::ref_ptr<DisableWhenNodeCulledCallback> autoCullCallback;

    // The effective colour sample count: own, else "gl.multiSamples", else "quv.antialias".
    int effectiveSamples() const;
    // The colour samples of an attachment of the component (0 for all but COLOR_BUFFER).
    int getColorSamples(int component) const;
    // The camera forgets its frame-buffer set-up.
    void dropCache() const { camera->setRenderingCache(nullptr); }
};

// Every living render node.
std::set<QuvRenderNode*>& allRenderNodes();
// Which render nodes draw into a texture; an entry goes with its last node.
std::map<osg::ref_ptr<QuvTexture>, std::set<QuvRenderNodePrivate*>>& textureRenderNodes();
