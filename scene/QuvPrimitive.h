#pragma once
// QuvPrimitive: node kind 3, geometry built vertex by vertex. Its model is an
// osg::Geode whose geometries are the layers: each layer carries its own
// primitive sets (contiguous ranges, osg::DrawArrays) over one vertex array
// that all layers share, as they share the normal, colour and texture
// coordinate arrays (one entry per vertex each, bound per vertex). A layer's
// name is its geometry's name.
//
// Positions and normals cross the API with z negated (the facade frame);
// while the node is in an ortho mode, stored x and y are pixels of the
// reference screen and API values are fractions of it. Attribute arrays
// appear on first use and then cover every vertex. A QuvVertex is the
// linkable handle of one vertex; the node keeps a plain map of them, and each
// handle keeps the node alive. Main thread, except the building members,
// which act on the calling thread's node before it is placed.

#include "scene/QuvNode.h"
#include "scene/QuvObjectData.h"

#include <osg/Array>
#include <osg/Geode>
#include <osg/Geometry>

#include <functional>
#include <list>
#include <map>
#include <string>

class QuvVertex;

class QuvPrimitive : public QuvNode
{
public:
    QuvPrimitive();

    // --- Building ---

    // Makes the model on first use; selects the layer of the name (null is
    // ""), creating it, and makes the type (an OpenGL primitive mode) pending:
    // it becomes a primitive set at the next vertex.
    void StartLayer(int type, const char* name);
    // Appends (x, y, -z) with the current normal, colour and texture
    // coordinates to the current layer.
    void Vertex(float x, float y, float z);
    // The current normal (x, y, -z); makes the normal array.
    void Normal(float x, float y, float z);
    // The current texture coordinate of the unit; the first one of a unit
    // makes its array, filled with it.
    void TexCoord(float s, float t, float r, int unit);
    // The current colour; makes the colour array.
    void VertexColor(float r, float g, float b, float a);
    // Line width of the current layer.
    void LineSize(float width);
    // Point size of the current layer.
    void PointSize(float size);
    // Puts a material with the current colour on the model.
    void EndLayer();

    // --- Editing (negative indices count from the end; invalid ones do nothing) ---

    // Appends a vertex copying the last attributes; its index, or -1 without
    // vertices or current layer.
    int AddVertex(float x, float y, float z);
    // Removes count vertices from the index (a negative count: up to that
    // many from the end), keeping primitive sets and handles on the vertices
    // that stay.
    void RemoveVertex(int index, int count);
    // The number of vertices; 0 without a vertex array.
    int GetVertexCount() const;
    void SetVertex(int index, float x, float y, float z, int mode);
    // Writes nothing for an invalid index.
    void GetVertex(int index, float* out, int mode);
    void SetNormal(int index, float x, float y, float z, int mode);
    // Writes nothing without a normal array or for an invalid index.
    void GetNormal(int index, float* out, int mode);
    // Without an array for the unit, fills every vertex with the value.
    void SetTexCoord(int index, float s, float t, float r, int unit);
    // Writes nothing without an array for the unit or for an invalid index.
    void GetTexCoord(int index, float* out, int unit);
    void SetVertexColor(int index, float r, float g, float b, float a);
    // The vertex's colour, or the diffuse colour of the material over it;
    // false (nothing written) for an invalid index or when there is neither.
    bool GetVertexColor(int index, float* out);
    // The handle of the vertex, made on first use; null for an invalid index.
    QuvVertex* GetVertexLinkable(int index);

    // --- QuvNode ---

    // Converts the stored vertices between pixels and plain units when the
    // mode switches between 0 and 1 or 2.
    void SetOrtho(QuvNodeOrtho mode) override;
    // 3.
    int GetType() const override { return 3; }
    // A deep copy in plain units; null when the model is not a geode of
    // geometries over one osg::Vec3Array.
    QuvNode* Copy() override;
    // A node sharing the geode, layers and arrays.
    QuvNode* Clone() override;
    // With a colour array and which 0 the name selects vertices: a layer
    // name, a vertex number, or none for all; red, green and blue are written.
    void SetColor(float r, float g, float b, const char* name, int which, int flags) override;
    void GetColor(float* out, const char* name, int which, int flags) override;
    void SetAlpha(float alpha, const char* name, int flags) override;
    float GetAlpha(const char* name, int flags) override;

    // --- Handles and removal ---

    // Appends the id of every vertex handle.
    void collectVertexHandleIds(std::list<int>& ids) const;
    // Forgets the handle (its destructor calls this).
    void releaseVertexHandle(QuvVertex* handle);

    // Read access for tests and copies.
    osg::Geometry* getCurrentLayer() const { return _currentLayer.get(); }
    const std::map<std::string, osg::ref_ptr<osg::Geometry>>& getLayers() const { return _layers; }
    osg::Vec3Array* getVertexArray() const { return _vertices.get(); }
    osg::Vec3Array* getNormalArray() const { return _normals.get(); }
    osg::Vec4Array* getColorArray() const { return _colors.get(); }
    osg::Vec3Array* getTexCoordArray(int unit) const;

protected:
    ~QuvPrimitive() override;

private:
    // The geode model; null before the first layer.
    osg::Geode* geode() const;
    // The index after the negative adjustment; false when it is not valid.
    bool validIndex(int& index, unsigned size) const;
    // Turns a pending type into an empty primitive set at the current end.
    void flushPendingType();
    // The last primitive set of the current layer grows by one vertex.
    void growLastSet();
    // Appends the attributes of a new vertex; copyLast repeats the last entries.
    void appendAttributes(bool copyLast);
    void ensureNormalArray();
    void ensureColorArray();
    void ensureTexCoordArray(int unit, const osg::Vec3& value);
    // GL_BLEND and the transparent bin on the model's state set.
    void makeNodeTransparent();
    // Every layer's display list (and, with bounds, bound) is dirty.
    void dirtyLayers(bool bounds);
    // The matrix of a coordinate mode, after the node's links ran.
    osg::Matrixd modeMatrix(int mode);
    // Maps a point or a direction through a matrix.
    using Transform = osg::Vec3d (*)(const osg::Matrixd&, const osg::Vec3d&);
    // Sets a stored position or normal from the facade value d (z already
    // negated) in the coordinate mode; false for an unknown mode.
    bool editInMode(osg::Vec3& stored, const osg::Vec3d& d, int mode, Transform transform);
    // The stored value in the coordinate mode, z negated for the facade.
    void readInMode(const osg::Vec3& stored, float* out, int mode, Transform transform);
    // Calls f with every vertex index the name selects (layer, number, all).
    void forEachSelected(const char* name, const std::function<void(unsigned)>& f);
    // The vertex a colour getter reads: the first of the named layer, the
    // number, or 0 for no name; false for a name that matches nothing.
    bool colorIndexOf(const char* name, int& index) const;
    // Removes every vertex, every layer but the current one and every handle.
    void clearVertices();
    // Shifts and shortens the primitive sets and handles around the removed span.
    void closeGap(int first, int last);
    // Takes the arrays of a copied geode; false when its vertices are not an osg::Vec3Array.
    bool adoptCopiedGeode(osg::Geode* geode);

    int _pendingType = -1;
    std::map<int, osg::Vec3> _currentTexCoords;
    osg::Vec3 _currentNormal{0.0f, 1.0f, 0.0f};
    osg::Vec4 _currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    osg::ref_ptr<osg::Geometry> _currentLayer;
    std::map<std::string, osg::ref_ptr<osg::Geometry>> _layers;
    std::map<int, osg::ref_ptr<osg::Vec3Array>> _texCoordArrays;
    osg::ref_ptr<osg::Vec3Array> _vertices;
    osg::ref_ptr<osg::Vec3Array> _normals;
    osg::ref_ptr<osg::Vec4Array> _colors;
    std::map<int, QuvVertex*> _vertexHandles;
};
