#pragma once
// quvshadow::DepthMapTechnique: depth-map shadows. A directional light gets an
// orthographic depth map fitted to the casters' bounds, a spot light a
// perspective one along its cone (far plane fitted to the casters, within
// [10, 1000]), a point light a cube map of its distances to the casters (six
// 90-degree cameras, range 1000, packed into the four colour channels). The
// light effect's properties "quvfx_LightShadowMap<n>" (the map),
// "quvfx_LightShadowMatrix<n>" (world to map coordinates in [0, 1]) and
// "quvfx_LightShadowRange<n>" (the cube map's range) follow the result. One
// pass per frame number and graphics context, whatever the number of culls
// (windows and eyes drawing into one context share it): a context samples
// only a map drawn in it.
//
// Camera i of a point light renders cube face i; seen from the light, face i
// holds the direction d of the world at the lookup direction (d.x, -d.y, -d.z).

#include "effects/builtin/ShadowTechnique.h"

#include <osg/StateSet>
#include <osg/Texture>
#include <osg/Texture2D>
#include <osg/Uniform>

#include <map>
#include <vector>

namespace quvshadow {

class DepthMapTechnique : public Technique
{
public:
    DepthMapTechnique() = default;
    // Copies the settings of Technique; the copy has no textures or cameras.
    DepthMapTechnique(const DepthMapTechnique& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvshadow, DepthMapTechnique)

    // Makes the map, the cameras and the pass state for the light's kind and the size.
    void init() override;
    // Gives the map to the effect and takes its matrix and range uniforms
    // (those missing stay null); nothing while the light, effect or map is missing.
    void bindEffect() override;
    // Fits the cameras to the light and casters and culls them, once per
    // frame number and graphics context.
    void cull(osg::Node* shadowRoot, osgUtil::CullVisitor* cullVisitor) override;

    void resizeGLObjectBuffers(unsigned int maxSize) override;
    void releaseGLObjects(osg::State* state = nullptr) const override;

    // The depth map, or the cube map of distances; null before the first build.
    osg::Texture* getShadowTexture() const { return _shadowTexture.get(); }
    const std::vector<osg::ref_ptr<ShadowCamera>>& getCameras() const { return _cameras; }
    osg::StateSet* getPassStateSet() const { return _stateSet.get(); }
    // The frame number of the last pass in the graphics context; -1 before any.
    int getLastFrame(unsigned contextID) const;

protected:
    ~DepthMapTechnique() override = default;

private:
    // The side of the map: the size, within the graphics limit of the kind when known.
    int mapSize(bool cube) const;
    void fitDirectional(const LightInfo& light, osg::Node* shadowRoot);
    void fitSpot(const LightInfo& light, osg::Node* shadowRoot);
    void fitPoint(const LightInfo& light);

    osg::ref_ptr<osg::Texture> _shadowTexture;
    osg::ref_ptr<osg::Texture2D> _depthTexture;
    osg::ref_ptr<osg::Uniform> _shadowMatrixUniform;
    osg::ref_ptr<osg::Uniform> _shadowRangeUniform;
    osg::ref_ptr<osg::StateSet> _stateSet;
    std::vector<osg::ref_ptr<ShadowCamera>> _cameras;
    // The frame number of the last pass, by graphics context.
    std::map<unsigned, int> _lastFrames;
};

} // namespace quvshadow
