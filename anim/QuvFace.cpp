#include "anim/QuvFace.h"

#include "scene/QuvChild.h"

#include <osg/MatrixTransform>

QuvFace::QuvFace() = default;

QuvFace::~QuvFace()
{
    _renderer = nullptr;
    _face = nullptr;
}

void QuvFace::install(QuvFaceObject* face, QuvFaceRenderer* renderer, osg::Group* group)
{
    _face = face;
    _renderer = renderer;
    _model = group;
}

bool QuvFace::load(const std::string& resolved)
{
    osg::ref_ptr<QuvFaceObject> face = readFaceFile(resolved);
    if (!face)
        return false;
    osg::ref_ptr<QuvFaceRenderer> renderer = new QuvFaceRenderer(face.get());
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(renderer.get());
    install(face.get(), renderer.get(), group.get());
    return true;
}

void QuvFace::Reset()
{
    QuvNode::Reset();
    clearMorph();
}

QuvNode* QuvFace::Copy()
{
    if (!_face)
        return nullptr;
    osg::ref_ptr<QuvFaceObject> face = new QuvFaceObject(*_face);
    osg::ref_ptr<QuvFaceRenderer> renderer = new QuvFaceRenderer(face.get());
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(renderer.get());
    osg::ref_ptr<QuvFace> copy = new QuvFace;
    copy->install(face.get(), renderer.get(), group.get());
    return copy.release();
}

QuvNode* QuvFace::Clone()
{
    if (!_face)
        return nullptr;
    osg::ref_ptr<QuvFace> clone = new QuvFace;
    clone->install(_face.get(), _renderer.get(), _model->asGroup());
    return clone.release();
}

QuvNode* QuvFace::GetChild(const char* name, int flags)
{
    if ((flags & 1) != 0 || !_renderer || !name)
        return nullptr;
    FaceRenderer* found = nullptr;
    for (unsigned i = 0; i < _renderer->getNumDrawables() && !found; ++i)
    {
        auto* renderer = dynamic_cast<FaceRenderer*>(_renderer->getDrawable(i));
        if (renderer && renderer->getGeometry() && renderer->getGeometry()->name == name)
            found = renderer;
    }
    if (!found)
        return nullptr;
    osg::ref_ptr<FaceRenderer> drawable = found;
    osg::ref_ptr<QuvChild> child = new QuvChild;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    _renderer->removeDrawable(drawable.get());
    geode->addDrawable(drawable.get());
    child->setModel(geode.get());

    const osg::Vec3 centre = drawable->computeBoundingBox().center();
    drawable->ownGeometry();
    drawable->transformGeometry(osg::Matrixd::translate(-centre));
    osg::ref_ptr<osg::MatrixTransform> place = new osg::MatrixTransform(osg::Matrixd::translate(centre));
    place->addChild(child->getTransform());
    _model->asGroup()->addChild(place.get());
    return child.release();
}

void QuvFace::setMorph(int morph, float weight)
{
    if (!_face || morph < 0 || morph >= static_cast<int>(_face->morphs.size()))
        return;
    for (const osg::ref_ptr<FaceTarget>& target : _face->morphs[static_cast<std::size_t>(morph)]->targets)
        target->weight = weight;
}

float QuvFace::getMorph(int morph) const
{
    if (!_face || morph < 0 || morph >= static_cast<int>(_face->morphs.size()))
        return 0.0f;
    const FaceMorph& found = *_face->morphs[static_cast<std::size_t>(morph)];
    return found.targets.empty() ? 0.0f : found.targets.front()->weight;
}

void QuvFace::clearMorph()
{
    if (!_face)
        return;
    for (const osg::ref_ptr<FaceMorph>& morph : _face->morphs)
        for (const osg::ref_ptr<FaceTarget>& target : morph->targets)
            target->weight = 0.0f;
}
