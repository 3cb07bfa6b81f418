#pragma once
// QuvTextureQuad: node kind 0 whose whole content is one flat rectangle that
// shows a texture (a picture on a wall, a sprite, an image on the overlay).
// The rectangle is kept as half extents and a text-alignment code that places
// it around the node's origin; while the node's layout box is enabled, the box
// rectangle decides instead. Size, alignment and the drawable live in a
// private record that clones share. Main thread only.

#include "core/Referenced.h"
#include "gui/Quad.h"
#include "scene/QuvNode.h"

#include <osg/Geode>

// The part of a texture quad that its clones share.
struct QuvTextureQuadPrivate : public quv::Referenced
{
    bool noSize = false;    // created without a usable size
    int alignment = 4;      // text-alignment code; 4 centres the rectangle
    float halfWidth = 0.5f;
    float halfHeight = 0.5f;
    osg::ref_ptr<quvshape::Quad> quad;
};

class QuvTextureQuad : public QuvNode
{
public:
    // A node named "TexQuad" with a new record and no geometry yet.
    QuvTextureQuad();

    // Builds the quad of that size in a geode "geode" (drawable "drawable")
    // that replaces the content; a size that is not positive gives 1 x 1 and
    // marks the quad as made without a size.
    void createQuad(float width, float height);
    // Places the rectangle by alignment and half extents; nothing while the
    // layout box is enabled.
    void updateRect();
    // The drawable; null before createQuad.
    quvshape::Quad* getQuad() const { return _shared->quad.get(); }
    // True when the quad was made without a usable size.
    bool hasNoSize() const { return _shared->noSize; }

    // --- QuvNode ---

    // 0, the kind of loaded models.
    int GetType() const override;
    // Entering screen space from none gives a quad made without size 100 x 100.
    void SetOrtho(QuvNodeOrtho mode) override;
    // A deep copy sharing textures, images and uniforms, with a record of its
    // own; null when the content is no geode whose first drawable is a quad.
    QuvNode* Copy() override;
    // A node over the same geode sharing the record.
    QuvNode* Clone() override;
    // Mode 64 sets the rectangle's size (z ignored); other modes scale the node.
    void SetScale(float x, float y, float z, int mode) override;
    // Mode 64: (width, height, 1) of the current rectangle; other modes the node's scale.
    void GetScale(float* out, int mode) override;
    // The part name is not used.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;

    // --- QuvTransform::Observer ---

    // The box rectangle becomes the quad's rectangle.
    void boxRectChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

protected:
    ~QuvTextureQuad() override = default;

private:
    // A node over the geode with the given record (copies and clones).
    QuvTextureQuad(osg::Geode* geode, QuvTextureQuadPrivate* shared);
    // Makes the geode the node's content, in place of the old one under the transform.
    void setContent(osg::Geode* geode);

    osg::ref_ptr<QuvTextureQuadPrivate> _shared;
};
