#pragma once
// QuvMeshExtractor: gathers every triangle in reach of a named-node search
// (strips, fans and quads as triangles) into one indexed mesh in the facade's
// frame. Vertices that compare equal after the transforms are shared;
// near-equal ones are not merged.

#include "scene/MatrixNamedNodeVisitor.h"
#include "scene/QuvMeshData.h"

#include <osg/Array>
#include <osg/Matrixd>
#include <osg/TriangleFunctor>

#include <map>
#include <tuple>

class QuvMeshExtractor : public MatrixNamedNodeVisitor
{
public:
    // Collects the triangles of one drawable.
    struct TriangleAccumulatorFunctor
    {
        // Adds the corners by the delivered winding when set, else reversed.
        void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c);
        // The corner transformed by the matrix, z negated, shared when an
        // equal vertex was added before.
        void addVertex(const osg::Vec3& corner);

        bool keepWinding = false;
        osg::Matrixd matrix;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::UIntArray> indices = new osg::UIntArray;
        std::map<std::tuple<float, float, float>, unsigned> indexOf;
    };

    // Starts with the matrix as the frame of the root; the name is referenced.
    QuvMeshExtractor(const std::string& name, const osg::Matrixd& start, bool keepWinding);

    // Every triangle of the drawable reaches the collector; handled.
    bool handleDrawable(osg::Drawable& drawable) override;

    // A new mesh of what was collected; null when nothing was.
    QuvMeshData* makeMesh() const;

private:
    osg::TriangleFunctor<TriangleAccumulatorFunctor> _collector;
};

// The triangles below the root (or below its sub-nodes of that name) in the
// frame of the start matrix; a new mesh, or null when there are none or the
// root is null.
QuvMeshData* extractMesh(osg::Node* root, const std::string& name, const osg::Matrixd& start, bool keepWinding);
