#include "media/QuvVideoTex.h"

#include "effects/textures/QuvTexture.h"
#include "effects/textures/QuvTextureData.h"
#include "media/CTextureRenderer.h"

#include <osg/GL>
#include <osg/Texture>

std::set<QuvVideoTex*>& QuvVideoTex::all()
{
    static std::set<QuvVideoTex*> textures;
    return textures;
}

QuvVideoTex::QuvVideoTex() = default;

QuvVideoTex::~QuvVideoTex()
{
    all().erase(this);
    // The streaming thread writes into the renderer: the graph goes first.
    closeGraph();
    _texture = nullptr;
    _renderer.reset();
}

void QuvVideoTex::SetID(int id)
{
    if (_id != -1)
        return;
    _id = id;
    if (_renderer)
        all().insert(this);
    if (_texture && _texture->GetTexture())
        _texture->GetTexture()->setUserData(new QuvTextureData(id, 1));
}

void QuvVideoTex::Remove()
{
    if (_texture && _texture->GetTexture())
        _texture->GetTexture()->setUserData(nullptr);
    _id = -1;
}

bool QuvVideoTex::open(const std::string& path, int type, int device)
{
    _renderer.reset(new CTextureRenderer(CTextureRenderer::makeImage()));
    if (!openGraph(path, device, _renderer.get()))
        return false;
    _renderer->swapFrame();
    const int width = _renderer->getWidth();
    const int height = _renderer->getHeight();
    const bool powerOfTwo = isPowerOfTwo(width) && isPowerOfTwo(height);
    if (type < 0)
        type = powerOfTwo ? QuvTexture::TEXTURE_2D : QuvTexture::TEXTURE_RECTANGLE;
    _texture = new QuvTexture(type);
    _texture->SetImage(_renderer->getImage(), 0);
    _texture->SetAutoScale(type == QuvTexture::TEXTURE_RECTANGLE, nullptr);
    _texture->SetFilter(0, GL_LINEAR);
    _texture->SetFilter(1, GL_LINEAR);
    if (osg::Texture* texture = _texture->GetTexture())
        texture->setDataVariance(osg::Object::DYNAMIC);
    if (type == QuvTexture::TEXTURE_2D && !powerOfTwo)
        _texture->SetMode(-22, 0);
    QuvTexture* shown = _texture.get();
    _renderer->replaceImage = [shown](osg::Image* image) { shown->SetImage(image, 0); };
    return true;
}

void QuvVideoTex::setLiveUpdate(int mode)
{
    if (_renderer)
        _renderer->setLiveUpdate(mode == -1 ? !_renderer->getLiveUpdate() : mode != 0);
}

void QuvVideoTex::updateImage()
{
    if (_renderer)
        _renderer->updateImage();
}

void QuvVideoTex::updateAll()
{
    for (QuvVideoTex* texture : all())
        if (texture->_renderer)
            texture->_renderer->swapFrame();
}
