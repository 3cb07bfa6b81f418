#include "effects/textures/QuvTexture.h"

#include "effects/textures/QuvTextureData.h"
#include "effects/textures/TextureFunctions.h"

#include <osg/Texture2D>

void QuvTexture::SetID(int id)
{
    quv::Object::SetID(id);
    mark();
}

void QuvTexture::SetTexture(osg::Texture* texture)
{
    _texture = texture;
    if (_id != -1)
        mark();
}

void QuvTexture::mark()
{
    if (_texture)
        _texture->setUserData(new QuvTextureData(_id, 0));
}

void QuvTexture::SetImage(osg::Image* image, int)
{
    // Stand-in: only 2D textures take images until the texture kinds are built.
    if (auto* texture2D = dynamic_cast<osg::Texture2D*>(_texture.get()))
        texture2D->setImage(image);
}

bool QuvTexture::hasAlpha() const
{
    return textureHasAlpha(_texture.get());
}

void QuvTexture::Apply(osg::StateSet*, int, bool) {}
