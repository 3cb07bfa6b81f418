#pragma once
// The drawing of a talking face: QuvFaceRenderer, a geode with one
// FaceRenderer per geometry of the face object, and the morph and geometry
// maps by name.
//
// A FaceRenderer deforms its geometry at draw time, once per frame number
// however many views draw it: from the rest pose, the clamp vertices are
// moved by the neck matrix, then every target of weight other than 0 (NaN
// counts as other) adds weight * offset to its vertices; the triangles are
// drawn unindexed from the result. Indices outside the arrays are never read.
// Normals are those of the rest pose; the bound is the rest pose's.
// Main thread only: the deformation runs in the draw.

#include "anim/FaceFile.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Matrixd>

#include <map>
#include <string>
#include <vector>

class FaceRenderer : public osg::Geometry
{
public:
    // A renderer over no geometry.
    FaceRenderer();
    // The drawable of the geometry: texture and material (textures are
    // looked up beside the face file too), normals, texture coordinates.
    FaceRenderer(FaceGeom* geometry, QuvFaceObject* face);
    // A renderer over the same geometry and face object.
    FaceRenderer(const FaceRenderer& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new FaceRenderer; }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new FaceRenderer(*this, copyop); }
    const char* className() const override { return "FaceRenderer"; }

    FaceGeom* getGeometry() const { return _geometry.get(); }
    // The targets that deform the geometry, in morph order (owned by the face object).
    std::vector<FaceTarget*>& targets() { return _targets; }
    void setNeckMatrix(const osg::Matrixd& neck) { _neck = neck; }
    const osg::Matrixd& getNeckMatrix() const { return _neck; }
    // Gives this renderer a copy of its geometry, so that changes of shape
    // stay its own.
    void ownGeometry();
    // Moves every vertex of the geometry by the matrix; normals are rebuilt.
    void transformGeometry(const osg::Matrixd& matrix);
    // The deformation of this frame, if not done yet.
    void deform(int frameNumber);

    void accept(osg::PrimitiveFunctor& functor) const override;
    osg::BoundingBox computeBoundingBox() const override;
    void drawImplementation(osg::RenderInfo& renderInfo) const override;

protected:
    ~FaceRenderer() override;

private:
    void setupState();
    void buildNormals();
    void buildTexCoords();

    std::vector<FaceTarget*> _targets;
    osg::ref_ptr<FaceGeom> _geometry;
    osg::ref_ptr<QuvFaceObject> _face;
    osg::ref_ptr<osg::Vec3Array> _output;
    osg::ref_ptr<osg::Vec3Array> _working;
    int _lastFrame = -1;
    osg::Matrixd _neck;
};

class QuvFaceRenderer : public osg::Geode
{
public:
    // One FaceRenderer per geometry in file order; the maps by name (a later
    // geometry or morph of the same name wins). Back faces are culled.
    explicit QuvFaceRenderer(QuvFaceObject* face);

    QuvFaceObject* getFace() const { return _face.get(); }
    const std::vector<osg::ref_ptr<FaceRenderer>>& renderers() const { return _renderers; }
    // Hands every target to the renderer of its geometry's name (a target of
    // no geometry is left out) and maps the morph names.
    void rebuildMorphMap();
    // The morph's index; -1, after "** WARNING: Morph doesn't exist: <name>",
    // for none.
    int findMorph(const std::string& name) const;
    // The renderer of the geometry name; null for none.
    FaceRenderer* findRenderer(const std::string& name) const;
    // The neck matrix of every renderer.
    void setNeckTransform(const osg::Matrixd& neck);

protected:
    ~QuvFaceRenderer() override;

private:
    osg::ref_ptr<QuvFaceObject> _face;
    std::string _name;
    std::map<std::string, int> _geometryMap;
    std::map<std::string, int> _morphMap;
    std::vector<osg::ref_ptr<FaceRenderer>> _renderers;
};
