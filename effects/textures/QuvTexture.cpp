#include "effects/textures/QuvTexture.h"

#include "effects/textures/QuvTextureData.h"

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
