#include "media/CTextureRenderer.h"

#include "effects/textures/TextureFunctions.h"

#include <osg/BufferObject>
#include <osg/GL>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const int kGLBGR = 0x80E0;
const int kGLBGRA = 0x80E1;

} // namespace

CTextureRenderer::CTextureRenderer(osg::Image* image) : _image(image) {}

CTextureRenderer::~CTextureRenderer()
{
    // An image scripts view keeps the bytes it shows; others point at nothing.
    if (imageHasBufferViews(_image.get()) && _front.bytes)
        _image->setImage(_front.width, _front.height, 1, _front.bytesPerPixel, _front.pixelFormat, GL_UNSIGNED_BYTE,
                         _front.bytes.release(), osg::Image::USE_NEW_DELETE, 1);
    else
        _image->setImage(1, 1, 1, _front.bytesPerPixel, _front.pixelFormat, GL_UNSIGNED_BYTE, nullptr,
                         osg::Image::NO_DELETE, 1);
}

osg::Image* CTextureRenderer::makeImage()
{
    osg::Image* image = new osg::Image;
    image->setDataVariance(osg::Object::DYNAMIC);
    image->setPixelBufferObject(new osg::PixelBufferObject(image));
    return image;
}

bool CTextureRenderer::checkType(const quv::media::VideoFormat& format)
{
    int expected = 0;
    _acceptedBits.compare_exchange_strong(expected, format.bitsPerPixel);
    return format.bitsPerPixel == (_acceptedBits.load() == 32 ? 32 : 24);
}

void CTextureRenderer::setType(const quv::media::VideoFormat& format)
{
    const int width = std::abs(format.width);
    const int height = std::abs(format.height);
    const int bytesPerPixel = format.bitsPerPixel == 32 ? 4 : 3;
    const int pixelFormat = bytesPerPixel == 4 ? kGLBGRA : kGLBGR;
    std::lock_guard<std::mutex> lock(_lock);
    if (width == _back.width && height == _back.height && bytesPerPixel == _back.bytesPerPixel &&
        pixelFormat == _back.pixelFormat && _back.bytes)
        return;
    _back.width = width;
    _back.height = height;
    _back.bytesPerPixel = bytesPerPixel;
    _back.pixelFormat = pixelFormat;
    _back.bytes.reset(new unsigned char[_back.size()]());
    _formatChanged = true;
}

void CTextureRenderer::renderSample(const unsigned char* data, std::size_t size, int stride)
{
    std::lock_guard<std::mutex> lock(_lock);
    if (!data || !_back.bytes)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(_back.width) * _back.bytesPerPixel;
    const std::size_t step = stride > 0 ? static_cast<std::size_t>(stride) : rowBytes;
    // Rows keep their own stride; a short sample fills only the rows it holds.
    for (int row = 0; row < _back.height; ++row)
    {
        const std::size_t start = row * step;
        if (start >= size)
            break;
        const std::size_t taken = std::min(rowBytes, size - start);
        std::memcpy(_back.bytes.get() + row * rowBytes, data + start, taken);
    }
    _newFrame = true;
}

void CTextureRenderer::releaseViewedImage()
{
    // The viewed image owns the front array from now on; the renderer and the
    // texture go on with new ones.
    osg::ref_ptr<osg::Image> viewed = _image;
    if (_front.bytes)
        viewed->setImage(_front.width, _front.height, 1, _front.bytesPerPixel, _front.pixelFormat, GL_UNSIGNED_BYTE,
                         _front.bytes.release(), osg::Image::USE_NEW_DELETE, 1);
    _image = makeImage();
    if (_front.width > 0)
        _front.bytes.reset(new unsigned char[_front.size()]());
    if (replaceImage)
        replaceImage(_image.get());
}

void CTextureRenderer::swapFrame()
{
    if (!_newFrame.load() && !_formatChanged.load())
        return;
    if (imageHasBufferViews(_image.get()))
        releaseViewedImage();
    {
        std::lock_guard<std::mutex> lock(_lock);
        if (_formatChanged.exchange(false))
        {
            _front.width = _back.width;
            _front.height = _back.height;
            _front.bytesPerPixel = _back.bytesPerPixel;
            _front.pixelFormat = _back.pixelFormat;
            _front.bytes.reset(new unsigned char[_front.size()]());
        }
        if (_newFrame.exchange(false))
            std::swap(_front, _back);
    }
    const unsigned int modified = _image->getModifiedCount();
    _image->setImage(_front.width, _front.height, 1, _front.bytesPerPixel, _front.pixelFormat, GL_UNSIGNED_BYTE,
                     _front.bytes.get(), osg::Image::NO_DELETE, 1);
    if (_liveUpdate)
        _pendingUpdate = false;
    else
    {
        // The texture keeps what it shows until updateImage.
        _image->setModifiedCount(modified);
        _pendingUpdate = true;
    }
}

bool CTextureRenderer::updateImage()
{
    if (!_pendingUpdate)
        return false;
    _image->dirty();
    _pendingUpdate = false;
    return true;
}
