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
};
