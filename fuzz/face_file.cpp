// Bytes of any kind as a face file: through the tokenizer, the reader, the
// renderer's build and one deformation with every weight 1 (NaN for the
// first target) and a neck matrix. Nothing may be read or written outside
// an array; every kept index must stand inside its geometry.

#include "anim/FaceFile.h"
#include "anim/FaceRenderer.h"

#include <osg/Notify>
#include <osg/TriangleFunctor>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

struct Triangles
{
    void operator()(const osg::Vec3&, const osg::Vec3&, const osg::Vec3&) { ++count; }
    std::size_t count = 0;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    osg::setNotifyLevel(osg::FATAL);
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::istringstream in(text);
        FaceTokenizer tokens(in);
        for (std::size_t n = 0; n <= size && !tokens.next().empty(); ++n)
        {
        }
    }
    std::istringstream in(text);
    osg::ref_ptr<QuvFaceObject> face = readFaceText(in, "fuzz.face");
    if (!face)
        return 0;
    for (const osg::ref_ptr<FaceGeom>& geometry : face->geometries)
    {
        for (unsigned index : geometry->vertexIndices)
            check(index < geometry->vertices->size());
        for (unsigned index : geometry->clampIndices)
            check(index < geometry->vertices->size());
    }
    osg::ref_ptr<QuvFaceRenderer> renderer = new QuvFaceRenderer(face.get());
    bool first = true;
    for (const osg::ref_ptr<FaceMorph>& morph : face->morphs)
        for (const osg::ref_ptr<FaceTarget>& target : morph->targets)
        {
            target->weight = first ? std::numeric_limits<float>::quiet_NaN() : 1.0f;
            first = false;
        }
    renderer->setNeckTransform(osg::Matrixd::rotate(0.5, osg::Vec3d(0, 1, 0)) * osg::Matrixd::translate(1, 2, 3));
    for (const osg::ref_ptr<FaceRenderer>& drawable : renderer->renderers())
    {
        drawable->deform(1);
        osg::TriangleFunctor<Triangles> triangles;
        drawable->accept(triangles);
        check(triangles.count == drawable->getGeometry()->vertexIndices.size() / 3);
    }
    return 0;
}
