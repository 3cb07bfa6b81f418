#include "effects/textures/QuvTextureQuad.h"

#include "gui/QuvGUINode.h"
#include "scene/PostCopyVisitor.h"
#include "scene/QuvCopyFlags.h"

namespace {

// The scale mode that addresses the rectangle's size.
constexpr int kRectSizeMode = 64;

} // namespace

QuvTextureQuad::QuvTextureQuad() : _shared(new QuvTextureQuadPrivate) { SetObjectName("TexQuad"); }

QuvTextureQuad::QuvTextureQuad(osg::Geode* geode, QuvTextureQuadPrivate* shared) : _shared(shared)
{
    SetObjectName("TexQuad");
    _model = geode;
}

void QuvTextureQuad::createQuad(float width, float height)
{
    if (!(width > 0.0f) || !(height > 0.0f))
    {
        _shared->noSize = true;
        width = height = 1.0f;
    }
    _shared->halfWidth = width / 2.0f;
    _shared->halfHeight = height / 2.0f;
    _shared->quad = new quvshape::Quad;
    updateRect();
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->setName("geode");
    _shared->quad->setName("drawable");
    geode->addDrawable(_shared->quad.get());
    setContent(geode.get());
}

void QuvTextureQuad::setContent(osg::Geode* geode)
{
    QuvTransform* transform = getTransform();
    if (_model.valid() && transform->containsNode(_model.get()))
        transform->replaceChild(_model.get(), geode);
    _model = geode;
}

void QuvTextureQuad::updateRect()
{
    quvshape::Quad* quad = getQuad();
    if (!quad || getTransform()->getBoxEnabled())
        return;
    const osg::Vec4f rect =
        QuvGUINode::computeAlignedRect(_shared->alignment, _shared->halfWidth, _shared->halfHeight);
    quad->setRect(quv::Rect{rect[0], rect[1], rect[2], rect[3]});
}

int QuvTextureQuad::GetType() const { return 0; }

void QuvTextureQuad::SetOrtho(QuvNodeOrtho mode)
{
    if (GetOrthoMode() == 0 && mode != 0 && _shared->noSize)
    {
        _shared->halfWidth = _shared->halfHeight = 50.0f;
        updateRect();
    }
    QuvNode::SetOrtho(mode);
}

QuvNode* QuvTextureQuad::Copy()
{
    osg::ref_ptr<osg::Node> copy = cloneSceneGraph(_model.get(), osg::CopyOp(kModelCopyFlags));
    osg::Geode* geode = copy ? copy->asGeode() : nullptr;
    if (!geode || geode->getNumDrawables() == 0)
        return nullptr;
    auto* quad = dynamic_cast<quvshape::Quad*>(geode->getDrawable(0));
    if (!quad)
        return nullptr;
    osg::ref_ptr<QuvTextureQuadPrivate> shared = new QuvTextureQuadPrivate(*_shared);
    shared->quad = quad;
    return new QuvTextureQuad(geode, shared.get());
}

QuvNode* QuvTextureQuad::Clone() { return new QuvTextureQuad(dynamic_cast<osg::Geode*>(_model.get()), _shared.get()); }

void QuvTextureQuad::SetScale(float x, float y, float z, int mode)
{
    if (mode != kRectSizeMode)
    {
        QuvNode::SetScale(x, y, z, mode);
        return;
    }
    _shared->halfWidth = x / 2.0f;
    _shared->halfHeight = y / 2.0f;
    updateRect();
}

void QuvTextureQuad::GetScale(float* out, int mode)
{
    if (mode != kRectSizeMode)
    {
        QuvNode::GetScale(out, mode);
        return;
    }
    quvshape::Quad* quad = getQuad();
    if (!quad)
        return;
    const quv::Rect& rect = quad->getRect();
    out[0] = rect.right - rect.left;
    out[1] = rect.top - rect.bottom;
    out[2] = 1.0f;
}

void QuvTextureQuad::SetAlignment(int alignment, const char* /*part*/)
{
    _shared->alignment = alignment;
    updateRect();
}

int QuvTextureQuad::GetAlignment(const char* /*part*/) { return _shared->alignment; }

void QuvTextureQuad::boxRectChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    quvshape::Quad* quad = getQuad();
    if (!quad)
        return;
    float rect[4];
    state.getRect(rect);
    quad->setRect(quv::Rect{rect[0], rect[1], rect[2], rect[3]});
}
