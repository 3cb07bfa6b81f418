#include "scene/QuvMeshExtractor.h"

#include <osg/Drawable>

void QuvMeshExtractor::TriangleAccumulatorFunctor::operator()(const osg::Vec3& a, const osg::Vec3& b,
                                                              const osg::Vec3& c)
{
    // Negating z mirrors the triangle: reversing the corners keeps it facing
    // the same way.
    addVertex(a);
    addVertex(keepWinding ? b : c);
    addVertex(keepWinding ? c : b);
}

void QuvMeshExtractor::TriangleAccumulatorFunctor::addVertex(const osg::Vec3& corner)
{
    const osg::Vec3 p = matrix.preMult(osg::Vec3d(corner));
    const auto key = std::make_tuple(p.x(), p.y(), -p.z());
    auto found = indexOf.find(key);
    if (found != indexOf.end())
    {
        indices->push_back(found->second);
        return;
    }
    const unsigned index = static_cast<unsigned>(vertices->size());
    vertices->push_back(osg::Vec3(p.x(), p.y(), -p.z()));
    indices->push_back(index);
    indexOf.emplace(key, index);
}

QuvMeshExtractor::QuvMeshExtractor(const std::string& name, const osg::Matrixd& start, bool keepWinding)
    : MatrixNamedNodeVisitor(name, DESCEND, start)
{
    _collector.keepWinding = keepWinding;
}

bool QuvMeshExtractor::handleDrawable(osg::Drawable& drawable)
{
    _collector.matrix = _current;
    drawable.accept(_collector);
    return true;
}

QuvMeshData* QuvMeshExtractor::makeMesh() const
{
    if (_collector.vertices->empty() || _collector.indices->empty())
        return nullptr;
    std::vector<std::int32_t> indices(_collector.indices->begin(), _collector.indices->end());
    std::vector<float> vertices;
    vertices.reserve(_collector.vertices->size() * 3);
    for (const osg::Vec3& v : *_collector.vertices)
        vertices.insert(vertices.end(), {v.x(), v.y(), v.z()});
    return new QuvMeshData(std::move(indices), std::move(vertices));
}

QuvMeshData* extractMesh(osg::Node* root, const std::string& name, const osg::Matrixd& start, bool keepWinding)
{
    if (!root)
        return nullptr;
    QuvMeshExtractor extractor(name, start, keepWinding);
    extractor.visit(*root);
    return extractor.makeMesh();
}
