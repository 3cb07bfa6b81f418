// Building and editing the vertices of on-the-fly geometry; the colour
// members are in QuvPrimitiveColors.cpp.

#include "scene/QuvPrimitive.h"

#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "scene/ColorVisitors.h"
#include "scene/PostCopyVisitor.h"
#include "scene/QuvVertex.h"

#include <osg/LineWidth>
#include <osg/Material>
#include <osg/Point>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every deep copy but textures, images and uniforms: the copy gets arrays of its own.
constexpr unsigned kPrimitiveCopyFlags = 0x7ffffb9fu;

float referenceScreenWidth() { return static_cast<float>(QuvGlobalState::get().referenceScreenWidth); }
float referenceScreenHeight() { return static_cast<float>(QuvGlobalState::get().referenceScreenHeight); }

osg::DrawArrays* lastDrawArrays(osg::Geometry* layer)
{
    if (!layer || layer->getNumPrimitiveSets() == 0)
        return nullptr;
    return dynamic_cast<osg::DrawArrays*>(layer->getPrimitiveSet(layer->getNumPrimitiveSets() - 1));
}

void scaleXY(osg::Vec3Array* vertices, float sx, float sy)
{
    if (!vertices)
        return;
    for (osg::Vec3& v : *vertices)
    {
        v.x() *= sx;
        v.y() *= sy;
    }
    vertices->dirty();
}

// A new array of n copies of the value.
template <class Array, class Value>
Array* filledArray(size_t n, const Value& value)
{
    auto* array = new Array(static_cast<unsigned>(n));
    std::fill(array->begin(), array->end(), value);
    return array;
}

template <class Array>
void eraseRange(Array* array, int first, int last)
{
    if (array && static_cast<int>(array->size()) > last)
        array->erase(array->begin() + first, array->begin() + last + 1);
}

// Points take the whole matrix and normals only its rotation part, both in
// OpenSceneGraph's row-vector convention (v * M).
osg::Vec3d transformPoint(const osg::Matrixd& m, const osg::Vec3d& v) { return m.preMult(v); }
osg::Vec3d transformNormal(const osg::Matrixd& m, const osg::Vec3d& v) { return osg::Matrixd::transform3x3(v, m); }

// The layer's attribute of the type, added with its defaults and ON when it
// has none; null without a layer.
template <class Attribute>
Attribute* layerAttribute(osg::Geometry* layer, osg::StateAttribute::Type type)
{
    if (!layer)
        return nullptr;
    osg::StateSet* state = layer->getOrCreateStateSet();
    auto* attribute = dynamic_cast<Attribute*>(state->getAttribute(type));
    if (!attribute)
    {
        attribute = new Attribute;
        state->setAttributeAndModes(attribute, osg::StateAttribute::ON);
    }
    return attribute;
}

} // namespace

QuvPrimitive::QuvPrimitive()
{
    SetObjectName("Primitive");
}

QuvPrimitive::~QuvPrimitive()
{
    for (auto& entry : _vertexHandles)
        entry.second->setIndex(-1);
    _vertexHandles.clear();
    _colors = nullptr;
    _normals = nullptr;
    _vertices = nullptr;
    _texCoordArrays.clear();
    _layers.clear();
    _currentLayer = nullptr;
    _currentTexCoords.clear();
}

osg::Geode* QuvPrimitive::geode() const { return _model ? _model->asGeode() : nullptr; }

osg::Vec3Array* QuvPrimitive::getTexCoordArray(int unit) const
{
    auto found = _texCoordArrays.find(unit);
    return found == _texCoordArrays.end() ? nullptr : found->second.get();
}

bool QuvPrimitive::validIndex(int& index, unsigned size) const
{
    if (index < 0)
        index += static_cast<int>(size);
    return index >= 0 && index < static_cast<int>(size);
}

// --- Building ---

void QuvPrimitive::StartLayer(int type, const char* name)
{
    if (!_model)
    {
        _model = new osg::Geode;
        _vertices = new osg::Vec3Array;
    }
    const std::string layerName = name ? name : "";
    auto found = _layers.find(layerName);
    if (found != _layers.end())
        _currentLayer = found->second;
    else
    {
        osg::ref_ptr<osg::Geometry> layer = new osg::Geometry;
        layer->setUserData(new QuvPrimitiveData);
        layer->setName(layerName);
        layer->setVertexArray(_vertices.get());
        if (_normals)
            layer->setNormalArray(_normals.get(), osg::Array::BIND_PER_VERTEX);
        if (_colors)
            layer->setColorArray(_colors.get(), osg::Array::BIND_PER_VERTEX);
        for (const auto& entry : _texCoordArrays)
            layer->setTexCoordArray(static_cast<unsigned>(entry.first), entry.second.get());
        geode()->addDrawable(layer.get());
        _layers[layerName] = layer;
        _currentLayer = layer;
    }
    _pendingType = type;
}

void QuvPrimitive::flushPendingType()
{
    if (_pendingType < 0 || !_currentLayer)
        return;
    _currentLayer->addPrimitiveSet(
        new osg::DrawArrays(static_cast<GLenum>(_pendingType), static_cast<GLint>(_vertices->size()), 0));
    _pendingType = -1;
}

void QuvPrimitive::growLastSet()
{
    if (osg::DrawArrays* set = lastDrawArrays(_currentLayer.get()))
        set->setCount(set->getCount() + 1);
}

void QuvPrimitive::appendAttributes(bool copyLast)
{
    if (_normals)
        _normals->push_back(copyLast && !_normals->empty() ? _normals->back() : _currentNormal);
    if (_colors)
        _colors->push_back(copyLast && !_colors->empty() ? _colors->back() : _currentColor);
    for (auto& entry : _texCoordArrays)
    {
        osg::Vec3Array* array = entry.second.get();
        auto current = _currentTexCoords.find(entry.first);
        const osg::Vec3 value = current != _currentTexCoords.end() ? current->second : osg::Vec3();
        array->push_back(copyLast && !array->empty() ? array->back() : value);
    }
}

void QuvPrimitive::Vertex(float x, float y, float z)
{
    if (!_vertices || !_currentLayer)
        return;
    flushPendingType();
    _vertices->push_back(osg::Vec3(x, y, -z));
    appendAttributes(false);
    growLastSet();
    if (_currentColor.a() < 1.0f)
        makeNodeTransparent();
}

void QuvPrimitive::Normal(float x, float y, float z)
{
    _currentNormal.set(x, y, -z);
    ensureNormalArray();
}

void QuvPrimitive::ensureNormalArray()
{
    if (_normals || !_vertices)
        return;
    _normals = filledArray<osg::Vec3Array>(_vertices->size(), _currentNormal);
    for (auto& entry : _layers)
        entry.second->setNormalArray(_normals.get(), osg::Array::BIND_PER_VERTEX);
}

void QuvPrimitive::VertexColor(float r, float g, float b, float a)
{
    _currentColor.set(r, g, b, a);
    ensureColorArray();
}

void QuvPrimitive::ensureColorArray()
{
    if (_colors || !_vertices)
        return;
    osg::Vec4 fill = _currentColor;
    if (osg::Material* material = _model ? materialOf(_model->getStateSet()) : nullptr)
    {
        fill = material->getDiffuse(osg::Material::FRONT);
        material->setColorMode(osg::Material::DIFFUSE);
    }
    _colors = filledArray<osg::Vec4Array>(_vertices->size(), fill);
    for (auto& entry : _layers)
    {
        osg::Geometry* layer = entry.second.get();
        layer->setColorArray(_colors.get(), osg::Array::BIND_PER_VERTEX);
        osg::Material* material = materialOf(layer->getStateSet());
        if (!material)
            continue;
        material->setColorMode(osg::Material::DIFFUSE);
        if (osg::DrawArrays* set = lastDrawArrays(layer))
        {
            const int end = std::min<int>(set->getFirst() + set->getCount(), static_cast<int>(_colors->size()));
            for (int i = std::max(0, set->getFirst()); i < end; ++i)
                (*_colors)[static_cast<unsigned>(i)] = material->getDiffuse(osg::Material::FRONT);
        }
    }
}

void QuvPrimitive::TexCoord(float s, float t, float r, int unit)
{
    const osg::Vec3 value(s, t, r);
    const bool first = _currentTexCoords.find(unit) == _currentTexCoords.end();
    _currentTexCoords[unit] = value;
    if (first)
        ensureTexCoordArray(unit, value);
}

void QuvPrimitive::ensureTexCoordArray(int unit, const osg::Vec3& value)
{
    if (_texCoordArrays.count(unit) || !_vertices)
        return;
    osg::ref_ptr<osg::Vec3Array> array = filledArray<osg::Vec3Array>(_vertices->size(), value);
    _texCoordArrays[unit] = array;
    for (auto& entry : _layers)
        entry.second->setTexCoordArray(static_cast<unsigned>(unit), array.get());
}

void QuvPrimitive::LineSize(float width)
{
    if (auto* line = layerAttribute<osg::LineWidth>(_currentLayer.get(), osg::StateAttribute::LINEWIDTH))
        line->setWidth(width);
}

void QuvPrimitive::PointSize(float size)
{
    if (auto* point = layerAttribute<osg::Point>(_currentLayer.get(), osg::StateAttribute::POINT))
        point->setSize(size);
}

void QuvPrimitive::EndLayer()
{
    if (!_model)
        return;
    osg::ref_ptr<osg::Material> material = createDefaultMaterial();
    if (_colors)
        material->setColorMode(osg::Material::DIFFUSE);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, _currentColor);
    _model->getOrCreateStateSet()->setAttribute(material.get());
}

void QuvPrimitive::makeNodeTransparent()
{
    if (_model)
        makeTransparent(*_model->getOrCreateStateSet());
}

void QuvPrimitive::dirtyLayers(bool bounds)
{
    for (auto& entry : _layers)
    {
        entry.second->dirtyDisplayList();
        if (bounds)
            entry.second->dirtyBound();
    }
    if (_vertices)
        _vertices->dirty();
    if (_normals)
        _normals->dirty();
    if (_colors)
        _colors->dirty();
    for (auto& entry : _texCoordArrays)
        entry.second->dirty();
}

// --- Editing ---

int QuvPrimitive::GetVertexCount() const { return _vertices ? static_cast<int>(_vertices->size()) : 0; }

int QuvPrimitive::AddVertex(float x, float y, float z)
{
    if (!_vertices || !_currentLayer)
        return -1;
    flushPendingType();
    if (GetOrthoMode() != 0)
    {
        x *= referenceScreenWidth();
        y *= referenceScreenHeight();
    }
    _vertices->push_back(osg::Vec3(x, y, -z));
    appendAttributes(true);
    growLastSet();
    dirtyLayers(true);
    return static_cast<int>(_vertices->size()) - 1;
}

osg::Matrixd QuvPrimitive::modeMatrix(int mode)
{
    notifyRead();
    return getTransform()->getMatrix(mode);
}

bool QuvPrimitive::editInMode(osg::Vec3& stored, const osg::Vec3d& d, int mode, Transform transform)
{
    switch (mode)
    {
    case 2: stored = d; return true;
    case 3: stored += d; return true;
    case 1:
    case 5:
    {
        const osg::Matrixd m = modeMatrix(mode);
        stored = transform(osg::Matrixd::inverse(m), transform(m, osg::Vec3d(stored)) + d);
        return true;
    }
    case 0:
    case 4: stored = transform(osg::Matrixd::inverse(modeMatrix(mode)), d); return true;
    default: return false;
    }
}

void QuvPrimitive::readInMode(const osg::Vec3& stored, float* out, int mode, Transform transform)
{
    osg::Vec3d v = stored;
    if (mode == 0 || mode == 1 || mode == 4 || mode == 5)
        v = transform(modeMatrix(mode), v);
    out[0] = static_cast<float>(v.x());
    out[1] = static_cast<float>(v.y());
    out[2] = static_cast<float>(-v.z());
}

void QuvPrimitive::SetVertex(int index, float x, float y, float z, int mode)
{
    if (!_vertices || !validIndex(index, static_cast<unsigned>(_vertices->size())))
        return;
    if (GetOrthoMode() != 0)
    {
        x *= referenceScreenWidth();
        y *= referenceScreenHeight();
    }
    if (editInMode((*_vertices)[static_cast<unsigned>(index)], osg::Vec3d(x, y, -z), mode, &transformPoint))
        dirtyLayers(true);
}

void QuvPrimitive::GetVertex(int index, float* out, int mode)
{
    if (!_vertices || !validIndex(index, static_cast<unsigned>(_vertices->size())))
        return;
    readInMode((*_vertices)[static_cast<unsigned>(index)], out, mode, &transformPoint);
    if (GetOrthoMode() != 0)
    {
        out[0] /= referenceScreenWidth();
        out[1] /= referenceScreenHeight();
    }
}

void QuvPrimitive::SetNormal(int index, float x, float y, float z, int mode)
{
    ensureNormalArray();
    if (!_normals || !validIndex(index, static_cast<unsigned>(_normals->size())))
        return;
    if (editInMode((*_normals)[static_cast<unsigned>(index)], osg::Vec3d(x, y, -z), mode, &transformNormal))
        dirtyLayers(false);
}

void QuvPrimitive::GetNormal(int index, float* out, int mode)
{
    if (_normals && validIndex(index, static_cast<unsigned>(_normals->size())))
        readInMode((*_normals)[static_cast<unsigned>(index)], out, mode, &transformNormal);
}

void QuvPrimitive::SetTexCoord(int index, float s, float t, float r, int unit)
{
    osg::Vec3Array* array = getTexCoordArray(unit);
    if (!array)
    {
        _currentTexCoords[unit] = osg::Vec3(s, t, r);
        ensureTexCoordArray(unit, osg::Vec3(s, t, r));
        return;
    }
    if (!validIndex(index, static_cast<unsigned>(array->size())))
        return;
    (*array)[static_cast<unsigned>(index)].set(s, t, r);
    dirtyLayers(false);
}

void QuvPrimitive::GetTexCoord(int index, float* out, int unit)
{
    osg::Vec3Array* array = getTexCoordArray(unit);
    if (!array || !validIndex(index, static_cast<unsigned>(array->size())))
        return;
    const osg::Vec3& value = (*array)[static_cast<unsigned>(index)];
    std::copy(value.ptr(), value.ptr() + 3, out);
}

void QuvPrimitive::SetVertexColor(int index, float r, float g, float b, float a)
{
    ensureColorArray();
    if (!_colors)
        return;
    if (validIndex(index, static_cast<unsigned>(_colors->size())))
        (*_colors)[static_cast<unsigned>(index)].set(r, g, b, a);
    if (a < 1.0f)
        makeNodeTransparent();
    dirtyLayers(false);
}

bool QuvPrimitive::GetVertexColor(int index, float* out)
{
    if (_colors)
    {
        if (!validIndex(index, static_cast<unsigned>(_colors->size())))
            return false;
        const osg::Vec4& color = (*_colors)[static_cast<unsigned>(index)];
        std::copy(color.ptr(), color.ptr() + 4, out);
        return true;
    }
    // Without vertex colours: the material of the layer whose last range holds
    // the vertex, else the node's.
    if (!_vertices || !validIndex(index, static_cast<unsigned>(_vertices->size())))
        return false;
    osg::Material* material = nullptr;
    for (auto& entry : _layers)
    {
        osg::Geometry* layer = entry.second.get();
        const osg::DrawArrays* set = lastDrawArrays(layer);
        if (set && index >= set->getFirst() && index < set->getFirst() + set->getCount())
            material = materialOf(layer->getStateSet());
        if (material)
            break;
    }
    if (!material && _model)
        material = materialOf(_model->getStateSet());
    if (!material)
        return false;
    const osg::Vec4& diffuse = material->getDiffuse(osg::Material::FRONT);
    std::copy(diffuse.ptr(), diffuse.ptr() + 4, out);
    return true;
}

QuvVertex* QuvPrimitive::GetVertexLinkable(int index)
{
    if (!_vertices || !validIndex(index, static_cast<unsigned>(_vertices->size())))
        return nullptr;
    auto found = _vertexHandles.find(index);
    if (found != _vertexHandles.end())
        return found->second;
    auto* handle = new QuvVertex(index, this);
    _vertexHandles[index] = handle;
    return handle;
}

void QuvPrimitive::collectVertexHandleIds(std::list<int>& ids) const
{
    for (const auto& entry : _vertexHandles)
        ids.push_back(entry.second->GetID());
}

void QuvPrimitive::releaseVertexHandle(QuvVertex* handle)
{
    auto found = _vertexHandles.find(handle->getIndex());
    if (found != _vertexHandles.end() && found->second == handle)
        _vertexHandles.erase(found);
}

// --- Removing vertices ---

void QuvPrimitive::RemoveVertex(int index, int count)
{
    if (!_currentLayer || !_vertices)
        return;
    const int n = static_cast<int>(_vertices->size());
    if (!validIndex(index, static_cast<unsigned>(n)) || count == 0)
        return;
    int first = index;
    int last = 0;
    if (count > 0)
        last = std::min(index + count, n) - 1;
    else
    {
        const int end = std::max(count + n, 0);
        first = std::min(index, end);
        last = std::max(index, end);
    }
    last = std::min(last, n - 1);
    if (first == 0 && last == n - 1)
        clearVertices();
    else
    {
        eraseRange(_vertices.get(), first, last);
        eraseRange(_normals.get(), first, last);
        eraseRange(_colors.get(), first, last);
        for (auto& entry : _texCoordArrays)
            eraseRange(entry.second.get(), first, last);
        std::printf("remove vertex %d to %d\n", first, last);
        std::fflush(stdout);
        closeGap(first, last);
    }
    dirtyLayers(true);
}

void QuvPrimitive::clearVertices()
{
    _vertices->clear();
    if (_normals)
        _normals->clear();
    if (_colors)
        _colors->clear();
    for (auto& entry : _texCoordArrays)
        entry.second->clear();
    if (_currentLayer->getNumPrimitiveSets() > 0)
    {
        if (_pendingType < 0)
            _pendingType = static_cast<int>(
                _currentLayer->getPrimitiveSet(_currentLayer->getNumPrimitiveSets() - 1)->getMode());
        _currentLayer->removePrimitiveSet(0, _currentLayer->getNumPrimitiveSets());
    }
    for (auto it = _layers.begin(); it != _layers.end();)
    {
        if (it->second == _currentLayer)
        {
            ++it;
            continue;
        }
        geode()->removeDrawable(it->second.get());
        it = _layers.erase(it);
    }
    const std::map<int, QuvVertex*> handles = _vertexHandles;
    _vertexHandles.clear();
    for (const auto& entry : handles)
    {
        const int id = entry.second->GetID();
        entry.second->setIndex(-1);
        if (id >= 0)
            if (Quv* engine = Quv::instance(false))
                engine->Linkable_Remove(id);
    }
}

void QuvPrimitive::closeGap(int first, int last)
{
    const int removed = last - first + 1;
    for (auto& entry : _layers)
    {
        osg::Geometry* layer = entry.second.get();
        for (unsigned i = layer->getNumPrimitiveSets(); i-- > 0;)
        {
            auto* set = dynamic_cast<osg::DrawArrays*>(layer->getPrimitiveSet(i));
            if (!set)
                continue;
            const int begin = set->getFirst();
            const int end = begin + set->getCount(); // one past the set
            if (end <= first)
                continue;
            if (begin > last)
            {
                set->setFirst(begin - removed);
                continue;
            }
            const int kept = std::max(0, first - begin) + std::max(0, end - (last + 1));
            if (kept == 0)
            {
                layer->removePrimitiveSet(i);
                continue;
            }
            set->setFirst(std::min(begin, first));
            set->setCount(kept);
            set->dirty();
        }
    }
    std::vector<QuvVertex*> gone;
    std::map<int, QuvVertex*> renumbered;
    for (const auto& entry : _vertexHandles)
    {
        QuvVertex* handle = entry.second;
        if (entry.first < first)
            renumbered[entry.first] = handle;
        else if (entry.first > last)
        {
            handle->setIndex(entry.first - removed);
            renumbered[entry.first - removed] = handle;
        }
        else
            gone.push_back(handle);
    }
    _vertexHandles = renumbered;
    for (QuvVertex* handle : gone)
    {
        const int id = handle->GetID();
        handle->setIndex(-1);
        if (id >= 0)
            if (Quv* engine = Quv::instance(false))
                engine->Linkable_Remove(id);
    }
}

// --- QuvNode ---

void QuvPrimitive::SetOrtho(QuvNodeOrtho mode)
{
    const QuvNodeOrtho before = GetOrthoMode();
    QuvNode::SetOrtho(mode);
    const QuvNodeOrtho after = GetOrthoMode();
    if (before == 0 && (after == 1 || after == 2))
        scaleXY(_vertices.get(), referenceScreenWidth(), referenceScreenHeight());
    else if ((before == 1 || before == 2) && after == 0)
        scaleXY(_vertices.get(), 1.0f / referenceScreenWidth(), 1.0f / referenceScreenHeight());
    dirtyLayers(true);
}

bool QuvPrimitive::adoptCopiedGeode(osg::Geode* copied)
{
    if (!copied || copied->getNumDrawables() == 0)
        return false;
    std::vector<osg::Geometry*> geometries;
    for (unsigned i = 0; i < copied->getNumDrawables(); ++i)
    {
        osg::Geometry* geometry = copied->getDrawable(i)->asGeometry();
        if (!geometry)
            return false;
        geometries.push_back(geometry);
    }
    osg::Geometry* lastGeometry = geometries.back();
    _vertices = dynamic_cast<osg::Vec3Array*>(lastGeometry->getVertexArray());
    if (!_vertices)
        return false;
    _normals = dynamic_cast<osg::Vec3Array*>(lastGeometry->getNormalArray());
    _colors = dynamic_cast<osg::Vec4Array*>(lastGeometry->getColorArray());
    for (unsigned unit = 0; unit < lastGeometry->getNumTexCoordArrays(); ++unit)
        if (auto* array = dynamic_cast<osg::Vec3Array*>(lastGeometry->getTexCoordArray(unit)))
            _texCoordArrays[static_cast<int>(unit)] = array;
    for (osg::Geometry* geometry : geometries)
    {
        geometry->setUserData(new QuvPrimitiveData);
        geometry->setVertexArray(_vertices.get());
        if (_normals)
            geometry->setNormalArray(_normals.get(), osg::Array::BIND_PER_VERTEX);
        if (_colors)
            geometry->setColorArray(_colors.get(), osg::Array::BIND_PER_VERTEX);
        for (auto& entry : _texCoordArrays)
            geometry->setTexCoordArray(static_cast<unsigned>(entry.first), entry.second.get());
        _layers[geometry->getName()] = geometry;
    }
    _currentLayer = lastGeometry;
    _model = copied;
    return true;
}

QuvNode* QuvPrimitive::Copy()
{
    osg::ref_ptr<osg::Node> copy = cloneSceneGraph(_model.get(), osg::CopyOp(kPrimitiveCopyFlags));
    osg::ref_ptr<QuvPrimitive> primitive = new QuvPrimitive;
    if (!primitive->adoptCopiedGeode(copy ? copy->asGeode() : nullptr))
        return nullptr;
    const QuvNodeOrtho ortho = GetOrthoMode();
    if (ortho == 1 || ortho == 2)
        scaleXY(primitive->_vertices.get(), 1.0f / referenceScreenWidth(), 1.0f / referenceScreenHeight());
    return primitive.release();
}

QuvNode* QuvPrimitive::Clone()
{
    auto* clone = new QuvPrimitive;
    clone->_model = _model;
    clone->_currentLayer = _currentLayer;
    clone->_layers = _layers;
    clone->_vertices = _vertices;
    clone->_normals = _normals;
    clone->_colors = _colors;
    clone->_texCoordArrays = _texCoordArrays;
    return clone;
}
