// The HUD pass and auto-cull of a render node.

#include "render/QuvRenderNode.h"

#include "render/QuvRenderNodePrivate.h"
#include "render/QuvSceneData.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/TexEnv>

namespace {

osg::Geode* makeRenderQuad(float left, float right, float bottom, float top)
{
    osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
    quad->setName("render_quad");
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(left, top, 0.0f));
    vertices->push_back(osg::Vec3(left, bottom, 0.0f));
    vertices->push_back(osg::Vec3(right, bottom, 0.0f));
    vertices->push_back(osg::Vec3(right, top, 0.0f));
    quad->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec2Array> coords = new osg::Vec2Array;
    coords->push_back(osg::Vec2(0.0f, 1.0f));
    coords->push_back(osg::Vec2(0.0f, 0.0f));
    coords->push_back(osg::Vec2(1.0f, 0.0f));
    coords->push_back(osg::Vec2(1.0f, 1.0f));
    quad->setTexCoordArray(0, coords.get());
    quad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::OFF);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    quad->getOrCreateStateSet()->setAttribute(material.get());
    auto* geode = new osg::Geode;
    geode->setName("quad");
    geode->addDrawable(quad.get());
    return geode;
}

} // namespace

void QuvRenderNode::SetHUD(float left, float right, float bottom, float top, bool quad)
{
    SetInheritView(false, 0);
    SetScene(nullptr, true);
    SetClearMask(0, 0);
    SetBuffer(2);
    SetViewport(-1, -1, -1, -1);
    _rn->projection = osg::Matrixd::ortho(left, right, bottom, top, -1.0, 1.0);
    _rn->camera->setProjectionMatrix(_rn->projection);
    SetAutoClip(0);
    SetImplicitBufferMask(0x100, 2);
    osg::StateSet* stateSet = _rn->camera->getOrCreateStateSet();
    stateSet->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    stateSet->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    stateSet->setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::REPLACE), osg::StateAttribute::ON);
    if (quad)
        _rn->camera->addChild(makeRenderQuad(left, right, bottom, top));
}

void QuvRenderNode::SetAutoCullMode(bool on)
{
    QuvTransform* transform = getTransform();
    if (_rn->autoCullCallback)
    {
        transform->removeCullCallback(_rn->autoCullCallback.get());
        _rn->autoCullCallback = nullptr;
    }
    if (on)
    {
        _rn->autoCullCallback = new DisableWhenNodeCulledCallback;
        transform->addCullCallback(_rn->autoCullCallback.get());
    }
    // Within a scene, render nodes with auto-cull are culled after the others,
    // so the nodes they watch may be drawn by those first.
    osg::ref_ptr<QuvTransform> held = transform;
    const osg::Node::ParentList parents = transform->getParents();
    for (osg::Group* parent : parents)
    {
        if (!dynamic_cast<QuvSceneData*>(parent->getUserData()))
            continue;
        parent->removeChild(transform);
        if (on)
            parent->addChild(transform);
        else
            parent->insertChild(0, transform);
    }
}

bool QuvRenderNode::GetAutoCull() const { return _rn->autoCullCallback.valid(); }

void QuvRenderNode::AddAutoCullNode(QuvNode* node)
{
    if (!_rn->autoCullCallback || !node)
        return;
    QuvTransform* watched = node->getTransform();
    LastVisibleFrameCallback* record = findLastVisibleFrameCallback(watched);
    if (!record)
    {
        record = new LastVisibleFrameCallback;
        watched->addCullCallback(record);
    }
    _rn->autoCullCallback->addWatch(record);
}
