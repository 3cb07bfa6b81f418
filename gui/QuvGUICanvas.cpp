#include "gui/QuvGUICanvas.h"

#include "core/EventKinds.h"
#include "core/FloatToInt.h"
#include "core/Quv.h"
#include "core/MatrixUtils.h"
#include "gui/GUICanvasTransform.h"
#include "gui/QuvCanvasPickSurface.h"
#include "gui/QuvGUICanvasData.h"
#include "gui/QuvGUIHandler.h"
#include "gui/QuvGUINode.h"
#include "render/QuvWindowPickSurface.h"
#include "scene/BaseVisitor.h"
#include "scene/FindViewportVisitor.h"
#include "scene/MaskOperation.h"
#include "scene/NodeQueries.h"

#include <osg/Depth>
#include <osg/Material>
#include <osg/TexEnv>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPixelMode = 64;
constexpr int kFractionMode = 65;
constexpr int kCanvasSizeMode = 66;
constexpr int kCursorSizeMode = 67;
constexpr const char* kCursorName = "canvas_cursor";
// Node mask bits: the pick bits (1, 2, 4) and 32; the eye cull bits 8 and 16.
constexpr unsigned kCursorHiddenBits = 1u | 2u | 4u | 32u;
constexpr unsigned kEyeBits = 8u | 16u;

std::set<QuvGUICanvas*>& canvasSet()
{
    static std::set<QuvGUICanvas*>* canvases = new std::set<QuvGUICanvas*>;
    return *canvases;
}

std::set<QuvGUICanvas::Observer*>& observerSet()
{
    static std::set<QuvGUICanvas::Observer*>* observers = new std::set<QuvGUICanvas::Observer*>;
    return *observers;
}

bool isCursorName(const char* name) { return name && std::string(name) == kCursorName; }

// The anchor of an alignment code: left 0, centre 0.5, right 1; top 1,
// centre 0.5, bottom and base line 0.
osg::Vec2d anchorOf(int alignment)
{
    if (alignment < 0 || alignment > 14)
        return osg::Vec2d(0.0, 0.0);
    const int side = alignment <= 8 ? alignment / 3 : (alignment - 9) % 3;
    const int row = alignment <= 8 ? alignment % 3 : 2;
    return osg::Vec2d(0.5 * side, row == 0 ? 1.0 : row == 1 ? 0.5 : 0.0);
}

// Collects the surfaces of the canvases below a root.
class CollectCanvasNodesVisitor : public quvosg::BaseVisitor
{
public:
    CollectCanvasNodesVisitor(unsigned traversalMask, int styleMask, QuvPickSurface* parent,
                              QuvPickSurfaceList& out)
        : quvosg::BaseVisitor(TRAVERSE_ACTIVE_CHILDREN), _styleMask(styleMask), _parent(parent), _out(out)
    {
        setTraversalMask(traversalMask);
    }

    using quvosg::BaseVisitor::apply;
    void apply(osg::MatrixTransform& transform) override
    {
        QuvGUICanvas* canvas = QuvGUICanvas::canvasFromNode(&transform);
        if (!canvas)
        {
            traverse(transform);
            return;
        }
        if ((canvas->getMouseStyle() & _styleMask) && transform.getNumChildren() > 0)
            _out.push_back(new QuvCanvasPickSurface(canvas, _parent.get()));
    }

private:
    int _styleMask;
    osg::ref_ptr<QuvPickSurface> _parent;
    QuvPickSurfaceList& _out;
};

} // namespace

QuvGUICanvas::QuvGUICanvas()
    : _root(new quv::GUICanvasTransform), _cursor(new osg::MatrixTransform), _cursorGeode(new osg::Geode),
      _cursorGeometry(new osg::Geometry)
{
    _root->setName("canvas_root");
    _root->setDataVariance(osg::Object::DYNAMIC);
    _root->setNodeMask(_root->getNodeMask() & ~32u);
    _root->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    _root->setBoxTransform(QuvBoxTransform::ENABLED | QuvBoxTransform::ROOT_BOX);

    _cursor->setName(kCursorName);
    _cursor->setDataVariance(osg::Object::DYNAMIC);
    _cursor->setNodeMask(_cursor->getNodeMask() & ~kCursorHiddenBits);
    osg::StateSet* cursorState = _cursor->getOrCreateStateSet();
    cursorState->setRenderBinDetails(20000, "RenderBin", osg::StateSet::USE_RENDERBIN_DETAILS);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::OFF);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    cursorState->setAttribute(material.get());
    cursorState->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::REPLACE));
    _cursor->setMatrix(osg::Matrixd::scale(20.0, 20.0, 1.0));
    _cursorGeode->setName("canvas_cursor_geode");
    _cursorGeometry->setName("canvas_cursor_geometry");
    _cursorGeode->addDrawable(_cursorGeometry.get());
    _cursor->addChild(_cursorGeode.get());
    _root->addChild(_cursor.get());
    buildCursorGeometry();

    _model = _root;
    setRenderWorldOverlay(1280, 720, 50.0, 3.0);
    setCursorPosition(0.5f, 0.5f, true, false);
    applyCursorVisibility();
    SetObjectName("Canvas");
    canvasSet().insert(this);
}

QuvGUICanvas::~QuvGUICanvas()
{
    _root->setUserData(nullptr);
    canvasSet().erase(this);
    if (QuvGUIHandler* gui = QuvGUIHandler::find())
        gui->forgetHoverObject(this);
}

int QuvGUICanvas::GetType() const { return 19; }

void QuvGUICanvas::SetID(int id)
{
    QuvNode::SetID(id);
    _root->setUserData(new QuvGUICanvasData(id, this));
}

void QuvGUICanvas::Remove()
{
    _root->setUserData(nullptr);
    QuvNode::Remove();
}

quv::GUICanvasTransform* QuvGUICanvas::getRoot() const { return _root.get(); }

// ---- Render modes and layout ------------------------------------------------------

void QuvGUICanvas::setRenderWorldOverlay(int width, int height, double fov, double distance)
{
    _fov = fov;
    _distance = distance;
    setWorldMode(WORLD_OVERLAY, width, height);
}

void QuvGUICanvas::setRenderWorld(int width, int height, double worldWidth, double worldHeight)
{
    _worldWidth = worldWidth;
    _worldHeight = worldHeight;
    setWorldMode(WORLD, width, height);
}

void QuvGUICanvas::setWorldMode(int mode, int width, int height)
{
    _renderMode = mode;
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    updateLayout();
    // The overlay moves with the viewpoint; the panel stays in the world.
    SetReferenceFrame(mode == WORLD_OVERLAY ? 1 : 0);
}

void QuvGUICanvas::setRenderScreen(int mode, double fov)
{
    _renderMode = mode;
    if (mode == SCREEN_PERSPECTIVE)
        _fov = fov;
    updateLayout();
    SetReferenceFrame(2);
}

void QuvGUICanvas::setMouseStyle(int bits, int operation)
{
    _mouseStyle = static_cast<int>(
        applyMaskOperation(static_cast<unsigned>(_mouseStyle), static_cast<unsigned>(bits), operation));
    applyCursorVisibility();
}

void QuvGUICanvas::updateLayout()
{
    const osg::Vec2f cursorFraction = getCursorPosition(true);
    const osg::Vec2d anchor = anchorOf(_alignment);
    const bool screen = _renderMode == SCREEN_ORTHO || _renderMode == SCREEN_PERSPECTIVE;
    if (screen)
    {
        osg::ref_ptr<osg::Viewport> viewport = new osg::Viewport;
        if (containsViewport(_root.get(), *viewport))
        {
            _width = viewport->width() < 2.0 ? 1 : static_cast<int>(viewport->width());
            _height = viewport->height() < 2.0 ? 1 : static_cast<int>(viewport->height());
        }
    }
    const double width = _width, height = _height;
    const float offset[4] = {static_cast<float>(-width * anchor.x()), static_cast<float>(-height * anchor.y()),
                             static_cast<float>(width - width * anchor.x()),
                             static_cast<float>(height - height * anchor.y())};
    osg::Vec3d s(1.0, 1.0, 1.0), t(0.0, 0.0, 0.0);
    switch (_renderMode)
    {
    case WORLD_OVERLAY:
    {
        const double pixel = 2.0 * std::tan(osg::DegreesToRadians(_fov) / 2.0) * _distance / height;
        s.set(pixel, pixel, pixel);
        // Centred on the view axis whatever the alignment.
        t.set((width * anchor.x() - width / 2.0) * pixel, (height * anchor.y() - height / 2.0) * pixel,
              -_distance);
        _root->setTechnique(quv::GUICanvasTransform::OVERLAY_CAMERA);
        break;
    }
    case WORLD:
        if (_worldWidth >= 0.0 || _worldHeight >= 0.0)
        {
            const double sx = _worldWidth >= 0.0 ? _worldWidth / width : _worldHeight / height;
            const double sy = _worldHeight >= 0.0 ? _worldHeight / height : _worldWidth / width;
            s.set(sx, sy, std::min(sx, sy));
        }
        _root->setTechnique(quv::GUICanvasTransform::INLINE);
        break;
    case SCREEN_ORTHO:
        _root->setProjectionMatrix(osg::Matrixd::ortho2D(offset[0], offset[2], offset[1], offset[3]));
        _root->setViewMatrix(osg::Matrixd::identity());
        _root->setTechnique(quv::GUICanvasTransform::SCREEN_CAMERA);
        break;
    case SCREEN_PERSPECTIVE:
    {
        const double v = std::tan(osg::DegreesToRadians(_fov) / 2.0);
        const double hfov = MatrixUtils::horizontalFOV(_fov, 0.0, width / height);
        const double h = std::tan(osg::DegreesToRadians(hfov) / 2.0);
        const double e = 2.0 * v / height;
        _root->setViewMatrix(osg::Matrixd::scale(e, e, e) *
                             osg::Matrixd::translate((width * anchor.x() - width / 2.0) * e,
                                                     (height * anchor.y() - height / 2.0) * e, -1.0));
        _root->setProjectionMatrix(osg::Matrixd::frustum(-h, h, -v, v, 1.0, 101.0));
        _root->setTechnique(quv::GUICanvasTransform::SCREEN_CAMERA);
        break;
    }
    default: _root->setTechnique(quv::GUICanvasTransform::INLINE); break;
    }
    _root->setCullingActive(_renderMode == WORLD);
    _root->setPixelSnap(screen);
    _root->setMatrix(osg::Matrixd::scale(s) * osg::Matrixd::translate(t));
    _root->setBoxOffset(offset);
    setCursorPosition(cursorFraction.x(), cursorFraction.y(), true, false);

    osg::StateSet* state = _root->getOrCreateStateSet();
    state->removeAttribute(osg::StateAttribute::DEPTH);
    state->removeMode(GL_DEPTH_TEST);
    switch (_renderMode)
    {
    case WORLD_OVERLAY:
        state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
        state->setRenderBinDetails(99999999, "RenderBin", osg::StateSet::USE_RENDERBIN_DETAILS);
        break;
    case WORLD:
        state->setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL, 0.0, 1.0, false), osg::StateAttribute::ON);
        state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
        break;
    default: state->setRenderingHint(osg::StateSet::DEFAULT_BIN); break;
    }
}

// ---- Node operations --------------------------------------------------------------

void QuvGUICanvas::SetPosition(float x, float y, float z, int mode)
{
    if (mode == kPixelMode || mode == kFractionMode)
        setCursorPosition(x, y, mode == kFractionMode, true);
    else
        QuvNode::SetPosition(x, y, z, mode);
}

void QuvGUICanvas::GetPosition(float* out, int mode)
{
    if (mode != kPixelMode && mode != kFractionMode)
    {
        QuvNode::GetPosition(out, mode);
        return;
    }
    followPointer();
    const osg::Vec2f cursor = getCursorPosition(mode == kFractionMode);
    out[0] = cursor.x();
    out[1] = cursor.y();
    out[2] = 0.0f;
}

void QuvGUICanvas::SetScale(float x, float y, float z, int mode)
{
    switch (mode)
    {
    case kPixelMode:
    case kFractionMode: _cursorSpeed = x; break;
    case kCanvasSizeMode:
    {
        const int width = std::max(quv::truncateToInt(x), 1);
        const int height = std::max(quv::truncateToInt(y), 1);
        if (width != _width || height != _height)
        {
            _width = width;
            _height = height;
            updateLayout();
        }
        break;
    }
    case kCursorSizeMode:
    {
        const osg::Vec3d translation = _cursor->getMatrix().getTrans();
        _cursor->setMatrix(osg::Matrixd::scale(x, y, 1.0) * osg::Matrixd::translate(translation));
        break;
    }
    default: QuvNode::SetScale(x, y, z, mode); break;
    }
}

void QuvGUICanvas::GetScale(float* out, int mode)
{
    switch (mode)
    {
    case kPixelMode:
    case kFractionMode:
        out[0] = static_cast<float>(_cursorSpeed);
        out[1] = out[2] = 1.0f;
        break;
    case kCanvasSizeMode:
        out[0] = static_cast<float>(_width);
        out[1] = static_cast<float>(_height);
        out[2] = 1.0f;
        break;
    case kCursorSizeMode:
    {
        const osg::Vec3d scale = _cursor->getMatrix().getScale();
        out[0] = static_cast<float>(scale.x());
        out[1] = static_cast<float>(scale.y());
        out[2] = 1.0f;
        break;
    }
    default: QuvNode::GetScale(out, mode); break;
    }
}

void QuvGUICanvas::SetVisible(int value, const char* name, int flags)
{
    if (!isCursorName(name))
    {
        QuvNode::SetVisible(value, name, flags);
        return;
    }
    if (value == -1)
        _mouseStyle ^= STYLE_CURSOR_VISIBLE;
    else if (value == 0)
        _mouseStyle &= ~STYLE_CURSOR_VISIBLE;
    else
        _mouseStyle |= STYLE_CURSOR_VISIBLE;
    applyCursorVisibility();
}

bool QuvGUICanvas::GetVisible(const char* name, int flags)
{
    if (isCursorName(name))
        return (_mouseStyle & STYLE_CURSOR_VISIBLE) != 0;
    return QuvNode::GetVisible(name, flags);
}

void QuvGUICanvas::SetAlignment(int alignment, const char* name)
{
    if (!name || !name[0])
    {
        if (alignment != _alignment)
        {
            _alignment = alignment;
            updateLayout();
        }
    }
    else if (isCursorName(name) && alignment != _cursorAlignment)
    {
        _cursorAlignment = alignment;
        buildCursorGeometry();
    }
}

int QuvGUICanvas::GetAlignment(const char* name)
{
    if (!name || !name[0])
        return _alignment;
    return isCursorName(name) ? _cursorAlignment : 0;
}

void QuvGUICanvas::SetDrawOrder(int binNumber, const char* name, int binKind, int flags)
{
    if ((!name || !name[0]) && binNumber != _root->getDrawOrder())
        _root->setDrawOrder(binNumber);
    QuvNode::SetDrawOrder(binNumber, name, binKind, flags);
}

void QuvGUICanvas::SetResolution(float resolution) { _root->setResolution(resolution); }

float QuvGUICanvas::GetResolution() { return _root->getResolution(); }

void QuvGUICanvas::AddChildNode(osg::Node* child, const char* /*name*/)
{
    addChildWithoutCycle(child, _root.get());
}

void QuvGUICanvas::RemoveChildNode(osg::Node* child)
{
    while (child && _root->removeChild(child))
    {
    }
}

// ---- Cursor -----------------------------------------------------------------------

osg::Vec4f QuvGUICanvas::getRect() const
{
    const float* offset = _root->getBoxOffset();
    return osg::Vec4f(offset[0], offset[1], offset[2], offset[3]);
}

void QuvGUICanvas::setCursorPosition(float x, float y, bool fractions, bool notify)
{
    const osg::Vec4f rect = getRect();
    if (fractions)
    {
        x = rect[0] + (rect[2] - rect[0]) * x;
        y = rect[1] + (rect[3] - rect[1]) * y;
    }
    float xy[2] = {std::clamp(x, rect[0], rect[2]), std::clamp(y, rect[1], rect[3])};
    snapToPixels(&_root->getBoxState().pixelSnap, xy);
    osg::Matrixd matrix = _cursor->getMatrix();
    const osg::Vec3d translation = matrix.getTrans();
    if (static_cast<float>(translation.x()) == xy[0] && static_cast<float>(translation.y()) == xy[1])
        return;
    matrix.setTrans(xy[0], xy[1], translation.z());
    _cursor->setMatrix(matrix);
    if (notify && !(_mouseStyle & STYLE_FOLLOW_POINTER))
        notifyCursorMoved();
}

osg::Vec2f QuvGUICanvas::getCursorPosition(bool fractions) const
{
    const osg::Vec3d translation = _cursor->getMatrix().getTrans();
    osg::Vec2f point(static_cast<float>(translation.x()), static_cast<float>(translation.y()));
    if (!fractions)
        return point;
    const osg::Vec4f rect = getRect();
    const float width = rect[2] - rect[0], height = rect[3] - rect[1];
    return osg::Vec2f(width != 0.0f ? (point.x() - rect[0]) / width : 0.0f,
                      height != 0.0f ? (point.y() - rect[1]) / height : 0.0f);
}

void QuvGUICanvas::followPointer()
{
    if (!(_mouseStyle & STYLE_FOLLOW_POINTER))
        return;
    osg::ref_ptr<QuvPickSurface> surface;
    if (!_surfaces.empty())
        surface = *_surfaces.begin();
    else
        surface = _root->createPickSurface(osg::NodePath());
    if (!surface)
        return;
    float x = 0.0f, y = 0.0f;
    Quv::instance()->Mouse_GetPos(x, y, 0, false);
    float u = 0.0f, v = 0.0f;
    surface->getSurfacePosition(x, y, u, v);
    setCursorPosition(u, v, false, false);
}

void QuvGUICanvas::moveCursorBy(float dx, float dy)
{
    if (!(_mouseStyle & STYLE_RELATIVE))
        return;
    const osg::Vec2f cursor = getCursorPosition(false);
    const float speed = static_cast<float>(_cursorSpeed);
    setCursorPosition(cursor.x() + dx * speed, cursor.y() + dy * speed, false, true);
}

bool QuvGUICanvas::intersectRootPlane(const osg::Vec3d& start, const osg::Vec3d& end, osg::Vec3d& hit) const
{
    const osg::Matrixd& m = _root->getMatrix();
    const osg::Vec3d origin = m.getTrans();
    osg::Vec3d normal = m.getRotate() * osg::Vec3d(0.0, 0.0, 1.0);
    const osg::Vec3d direction = end - start;
    const double along = normal * direction;
    if (!std::isfinite(along) || std::abs(along) < 1e-12)
        return false;
    const double t = (normal * (origin - start)) / along;
    hit = start + direction * t;
    return std::isfinite(hit.x()) && std::isfinite(hit.y()) && std::isfinite(hit.z());
}

bool QuvGUICanvas::lineToCanvas(const osg::Vec3d& start, const osg::Vec3d& end, osg::Vec2f& pixels) const
{
    osg::Matrixd toNode;
    if (!toNode.invert(MatrixUtils::getWorldMatrix(_transform.get())))
        return false;
    osg::Vec3d hit;
    if (!intersectRootPlane(start * toNode, end * toNode, hit))
        return false;
    osg::Matrixd toPixels;
    if (!toPixels.invert(_root->getMatrix()))
        return false;
    const osg::Vec3d point = hit * toPixels;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    pixels.set(static_cast<float>(point.x()), static_cast<float>(point.y()));
    return true;
}

void QuvGUICanvas::buildCursorGeometry()
{
    const osg::Vec3f c = QuvGUINode::alignmentOffset(_cursorAlignment, 0.5f, 0.5f);
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(c.x() - 0.5f, c.y() - 0.5f, 0.0f));
    vertices->push_back(osg::Vec3f(c.x() + 0.5f, c.y() - 0.5f, 0.0f));
    vertices->push_back(osg::Vec3f(c.x() + 0.5f, c.y() + 0.5f, 0.0f));
    vertices->push_back(osg::Vec3f(c.x() - 0.5f, c.y() + 0.5f, 0.0f));
    osg::ref_ptr<osg::Vec2Array> coords = new osg::Vec2Array;
    coords->push_back(osg::Vec2f(0.0f, 0.0f));
    coords->push_back(osg::Vec2f(1.0f, 0.0f));
    coords->push_back(osg::Vec2f(1.0f, 1.0f));
    coords->push_back(osg::Vec2f(0.0f, 1.0f));
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    _cursorGeometry->setVertexArray(vertices.get());
    _cursorGeometry->setTexCoordArray(0, coords.get());
    _cursorGeometry->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    _cursorGeometry->removePrimitiveSet(0, _cursorGeometry->getNumPrimitiveSets());
    _cursorGeometry->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::QUADS, 0, 4));
    _cursorGeometry->dirtyBound();
}

void QuvGUICanvas::applyCursorVisibility()
{
    const unsigned mask = _cursorGeode->getNodeMask();
    _cursorGeode->setNodeMask((_mouseStyle & STYLE_CURSOR_VISIBLE) ? mask | kEyeBits : mask & ~kEyeBits);
}

void QuvGUICanvas::notifyCursorMoved()
{
    // A copy: an observer may leave while it is told.
    const std::set<Observer*> observers = observerSet();
    for (Observer* observer : observers)
        observer->cursorMoved(this);
}

// ---- Registries and entry points ----------------------------------------------------

QuvGUICanvas* QuvGUICanvas::canvasFromNode(const osg::Node* node)
{
    const auto* data = node ? dynamic_cast<const QuvGUICanvasData*>(node->getUserData()) : nullptr;
    return data ? data->canvas : nullptr;
}

bool QuvGUICanvas::hasCanvases() { return !canvasSet().empty(); }

const std::set<QuvGUICanvas*>& QuvGUICanvas::canvases() { return canvasSet(); }

void QuvGUICanvas::addObserver(Observer* observer) { observerSet().insert(observer); }

void QuvGUICanvas::removeObserver(Observer* observer) { observerSet().erase(observer); }

void QuvGUICanvas::updateCursors(const MouseMoveEvent& move)
{
    if (move.accelDX == 0 && move.accelDY == 0)
        return;
    const std::set<QuvGUICanvas*> canvases = canvasSet();
    for (QuvGUICanvas* canvas : canvases)
        canvas->moveCursorBy(static_cast<float>(move.accelDX), static_cast<float>(move.accelDY));
}

void QuvGUICanvas::updateScreenCanvases()
{
    const std::set<QuvGUICanvas*> canvases = canvasSet();
    for (QuvGUICanvas* canvas : canvases)
        if (canvas->_renderMode == SCREEN_ORTHO || canvas->_renderMode == SCREEN_PERSPECTIVE)
            canvas->updateLayout();
}

void QuvGUICanvas::collectPickSurfaces(osg::Group* root, unsigned traversalMask, int styleMask,
                                       QuvWindowPickSurface* parent, QuvPickSurfaceList& out)
{
    if (!hasCanvases() || !root)
        return;
    CollectCanvasNodesVisitor visitor(traversalMask, styleMask, parent, out);
    root->traverse(visitor);
}
