#pragma once
// QuvTexture: the engine object behind a texture id (object type 15). It wraps
// one scene-graph texture of seven kinds and keeps what the scene graph does
// not: the kind, the file the image came from, the size asked for, whether a
// render node sizes it, whether the last image was translucent, the state of
// an asynchronous load and the texture matrix of automatic scaling.
//
// Plug-in textures derive from it: the order of the virtual members (after
// the destructor: GetObjectType, SetID, Remove, SetObjectActive, Copy, Hint,
// Apply, hasAlpha) is part of the interface.
//
// Images that scripts look at through a buffer view carry a positive count in
// the image's user value "quv_buffer_views"; while it is positive the image
// operations never write into, free or resize that image's bytes, they put a
// fresh image on the texture instead.

#include "core/Object.h"
#include "events/QuvEventTarget.h"

#include <osg/TexMat>
#include <osg/Texture>
#include <osg/ref_ptr>

#include <iosfwd>
#include <string>

namespace osg {
class Image;
class State;
class StateSet;
} // namespace osg

class QuvTexture : public quv::Object, public QuvEventTarget
{
public:
    enum QuvTextureType
    {
        TEXTURE_1D = 0,
        TEXTURE_2D = 1,
        TEXTURE_3D = 2,
        TEXTURE_CUBE_MAP = 3,
        TEXTURE_RECTANGLE = 4,
        TEXTURE_2D_MULTISAMPLE = 5,
        TEXTURE_2D_ARRAY = 6,
    };

    // Kind 1 with a new osg::Texture2D.
    QuvTexture();
    // The texture object of the kind; a code outside 0-6 gives kind 1.
    explicit QuvTexture(int kind);

    // 15.
    int GetObjectType() const override { return 15; }
    // Keeps the first id and marks the texture object with a QuvTextureData (id, 0).
    void SetID(int id) override;
    // Clears the texture object's mark, then the id becomes -1.
    void Remove() override;
    // A new, independent texture (unreferenced, no id, status 0); null when
    // the texture object cannot be cloned.
    virtual QuvTexture* Copy();
    // Applies the hint bits 4, 8, 0x10, 0x20 and 0x100 in that order.
    virtual void Hint(int flags);
    // Puts the texture matrix on the unit when auto-scaling (on) or takes it
    // off; nothing while auto-scaling is off.
    virtual void Apply(osg::StateSet* stateSet, int unit, bool on);
    // Whether the last image set had translucent pixels.
    virtual bool hasAlpha() const { return _translucent; }

    // The kind code.
    int GetType() const { return _kind; }
    // The wrapped texture object (not counted).
    osg::Texture* GetTexture() const { return _texture.get(); }
    // Replaces the texture object (a class outside the seven kinds, or null,
    // changes nothing); the mark moves to the new object.
    void SetTexture(osg::Texture* texture);
    // The file the image came from (null stores the empty text).
    void SetFilename(const char* fileName) { _fileName = fileName ? fileName : ""; }
    const std::string& GetFilename() const { return _fileName; }
    // 0 none, 1 load pending, 2 loaded, 3 load failed.
    void SetAsyncStatus(int status) { _asyncStatus = status; }
    int GetAsyncStatus() const { return _asyncStatus; }

    // ---- Sampling ----
    // which 0 minifying, 1 magnifying; mode a GL filter enumerant.
    void SetFilter(int which, int mode);
    int GetFilter(int which) const;
    // axis 0 S, 1 T, 2 R; mode a GL wrap enumerant. Another axis: nothing, 0.
    void SetWrap(int axis, int mode);
    int GetWrap(int axis) const;
    void SetBorderColor(float r, float g, float b, float a);
    void GetBorderColor(float out[4]) const;
    // Stores the border rectangle and dirties the texture quads showing the
    // texture; the same four values change nothing.
    void SetBorderRect(float a, float b, float c, float d);
    void GetBorderRect(float out[4]) const;
    // The internal-format mode (0 the image's format, 1 user-defined, 2 generic compression, ...).
    void SetCompression(int mode);
    int GetCompression() const;
    // Values below 1 are stored as 1.
    void SetAnisotropy(float value);
    float GetAnisotropy() const;
    // Modes -21 (free image data after upload), -22 (resize non-power-of-two
    // images), -24 (shadow comparison); another mode logs a warning. GetMode: 1 or 0.
    void SetMode(int mode, int value);
    int GetMode(int mode) const;

    // ---- Size and format ----
    // Sets the texture object's size fields of the kind; a zero component
    // sets the inherit-size flag (a render node then sizes the texture).
    void SetSize(int width, int height, int depth);
    // The first image's size, else the texture object's.
    void GetSize(int out[3]) const;
    // SetSize with the requested size again; false when the inherit-size flag is off.
    bool ResetSize();
    bool GetInheritSize() const { return _inheritSize; }
    // Pixel format of a render texture by code (0-9, 15); refused with a
    // logged error for a texture holding an image or an invalid code.
    void SetFormat(int code);
    // formatFromInternalFormat of the texture object.
    int GetFormat() const;
    // The component count of the first image's pixel format, else of the internal format.
    unsigned GetPixelSize() const;

    // ---- Automatic scaling and state sets ----
    // matrix: null or 16 floats in the scene graph's order.
    void SetAutoScale(bool on, const float* matrix);
    bool GetAutoScale() const { return _autoScale; }
    // The texture matrix while automatic scaling applies, else null.
    osg::TexMat* GetTexMat() const { return _texMat.get(); }
    // Takes the texture object off the unit of every state set holding it; a
    // negative unit takes it off every unit.
    void Unapply(int unit);

    // ---- Image data ----
    // The image of the face; null outside 0 to the image count minus 1.
    osg::Image* GetImage(int face) const;
    // Places the image (not null) at the face, or into depth slice face of a
    // 3D image; false, with a logged error, when refused.
    bool SetImage(osg::Image* image, int face);
    // Fills the face from raw bytes in a pixel format code (0, 1, 10-14);
    // false with a logged error for a bad size, format or buffer, or a refused face.
    bool SetImageData(int format, int width, int height, int depth, const char* data, int size, int face);
    // Reads an image file for a texture; null after "** ERROR: Failed to load
    // texture: '<file>'" when nothing was read. Touches no texture, so it may
    // run while script threads do.
    static osg::ref_ptr<osg::Image> ReadImageFile(const char* file);
    // The same from bytes, the name picking the reader by its extension; null,
    // without a message, when nothing was read or there are no bytes.
    static osg::ref_ptr<osg::Image> ReadImageBuffer(const char* name, const char* buffer, unsigned size);
    // Places an image read under the name at the face (the name becomes the
    // file name unless a later layer is filled); false for a null image or a
    // refused face.
    bool SetLoadedImage(const char* name, osg::Image* image, int face);
    // The image Save writes: a copy of the face's own (read back from the
    // context when the texture holds none), so that writing it may run while
    // script threads change the texture; null, after "** ERROR: Texture does
    // not contain image data, cannot save to file '<file>'", when there is none.
    osg::ref_ptr<osg::Image> ImageToSave(const char* file, int face);
    // Writes an image by the file's extension; false when writing fails.
    static bool WriteImageFile(const osg::Image& image, const char* file);
    // ReadImageFile (or ReadImageBuffer) and SetLoadedImage in one.
    bool LoadFile(const char* file, int face);
    bool LoadBuffer(const char* name, const char* buffer, unsigned size, int face);
    // ImageToSave and WriteImageFile in one.
    bool Save(const char* file, int face);
    // Writes the image in the format the name's extension (or the name) gives,
    // "<raw>" for the bytes unchanged; type is the GL data type of a read-back
    // (negative: unsigned byte). False, with a logged error, on failure.
    bool SaveToBuffer(const char* name, std::ostream& stream, int face, int type);
    // A new texture of zeroed images (unreferenced), or null with a logged error.
    static QuvTexture* CreateBlankTexture(int kind, int format, int width, int height, int depth);
    // The face read back with the calling thread's graphics state; null without one or on a GL error.
    osg::Image* readBackImage(int face, int type);

    // ---- Functions on codes and bare texture objects ----
    // API cube face to the scene graph's: 2 and 3 swap, others unchanged.
    static int toCubeFace(int face);
    // The pixel-format code of the first image's pixel format, else of the internal format; -1 when none fits.
    static int formatFromInternalFormat(const osg::Texture* texture);
    // Image-data column of a code: internal format, pixel format, bytes per
    // pixel; false for the codes images cannot have.
    static bool imageFormatFromCode(int code, int& internalFormat, int& pixelFormat, int& bytesPerPixel);
    // Components of the first image's pixel format, else of the internal format; 0 without a texture.
    static unsigned componentCount(const osg::Texture* texture);

protected:
    ~QuvTexture() override;

private:
    void mark();
    // Whether the texture object holds a first image.
    bool hasFirstImage() const;
    // The faces the texture object has room for (an array's layers).
    int imageCount() const;
    // The image-data work of SetImage after the 3D slice test.
    bool placeImage(osg::Image* image, int face);
    // The 3D slice test: true when it decided the call (the result in placed),
    // false when placing goes on at the face.
    bool placeSlice(osg::Image* image, int face, bool& placed);
    void dirtyQuads();

    osg::ref_ptr<osg::Texture> _texture;
    osg::ref_ptr<osg::TexMat> _texMat;
    std::string _fileName;
    int _kind = TEXTURE_2D;
    int _requestedSize[3] = {0, 0, 0};
    int _asyncStatus = 0;
    bool _translucent = false;
    bool _autoScale = false;
    bool _inheritSize = false;
};
