#pragma once
// QuvTexture: the engine object behind a texture id (object type 15), a
// handle over one scene-graph texture with its file name and load status.
// Stand-in: kinds, sizes, formats, images and the texture operations are not built yet.

#include "core/Object.h"
#include "events/QuvEventTarget.h"

#include <osg/Texture>
#include <osg/ref_ptr>

#include <string>

namespace osg {
class Image;
class StateSet;
} // namespace osg

class QuvTexture : public quv::Object, public QuvEventTarget
{
public:
    // A handle without a texture.
    QuvTexture() = default;

    // 15.
    int GetObjectType() const override { return 15; }
    // Keeps the first id and marks the scene-graph texture with a
    // QuvTextureData (id, source kind 0).
    void SetID(int id) override;

    // Wraps the scene-graph texture (referenced); null drops it.
    void SetTexture(osg::Texture* texture);
    // The wrapped texture (not counted), or null.
    osg::Texture* GetTexture() const { return _texture.get(); }
    // The file the image came from (null stores the empty text).
    void SetFilename(const char* fileName) { _fileName = fileName ? fileName : ""; }
    const std::string& GetFilename() const { return _fileName; }
    // Installs the image in the texture at the image index (a 2D texture
    // takes it whatever the index); nothing without a texture.
    void SetImage(osg::Image* image, int index);
    // Whether the texture's image (or format) has alpha; false without a texture.
    bool hasAlpha() const;
    // The texture's own additions to a state set when the node layer has put
    // it on the unit (on) or taken it off (off).
    // Stand-in: texture matrices of auto-scaled textures are not built yet; nothing is added.
    virtual void Apply(osg::StateSet* stateSet, int unit, bool on);
    // 0 cancelled or never loaded asynchronously, 1 loading, 2 loaded, 3 failed.
    void SetAsyncStatus(int status) { _asyncStatus = status; }
    int GetAsyncStatus() const { return _asyncStatus; }
    // The kind: 0 1D, 1 2D, 2 3D, 3 cube map, 4 rectangle, 5 2D multisample,
    // 6 2D array, from the wrapped texture; 1 without one.
    int GetType() const;
    // Whether the size follows the render node drawing into the texture.
    // Stand-in: sizes are not built yet; the flag is set directly and starts false.
    void SetInheritSize(bool inherit) { _inheritSize = inherit; }
    bool GetInheritSize() const { return _inheritSize; }
    // Gives an inheriting 2D texture its zero size back (so a render-to-texture
    // pass sizes it); false when the size is not inherited.
    bool ResetSize();
    // The internal format of a render texture by pixel-format code (0-9, 15),
    // then render nodes drawing into it rebuild their frame buffers.
    // Stand-in: format refusals and image checks are not built yet; other codes change nothing.
    void SetFormat(int code);
    // The pixel-format code (0-15) of the first image's pixel format, else of
    // the texture's internal format; -1 for other formats and without a texture.
    static int formatFromInternalFormat(const osg::Texture* texture);
    // A facade cube face as the scene graph's: 2 and 3 exchanged.
    static int toCubeFace(int face) { return face == 2 ? 3 : face == 3 ? 2 : face; }
    // A further texture made from this one; null when the kind cannot be copied.
    // Stand-in: only image generators copy themselves yet.
    virtual QuvTexture* Copy() { return nullptr; }

protected:
    ~QuvTexture() override = default;

private:
    void mark();

    osg::ref_ptr<osg::Texture> _texture;
    std::string _fileName;
    int _asyncStatus = 0;
    bool _inheritSize = false;
};
