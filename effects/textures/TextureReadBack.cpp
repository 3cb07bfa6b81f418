#include "effects/textures/TextureReadBack.h"

#include "effects/textures/QuvTexture.h"

#include <osg/GL>
#include <osg/Image>
#include <osg/State>
#include <osg/Texture>
#include <osg/Texture3D>
#include <osg/TextureCubeMap>

osg::Image* readTextureImage(osg::Texture* texture, osg::State* state, int face, int type)
{
    if (!texture || !state)
        return nullptr;
    // Unbind every target so the apply below really binds this texture, and
    // tell the state so that its next apply binds again.
    const GLenum targets[] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GLenum(0x84F5),
                              GLenum(0x8C1A)};
    for (GLenum target : targets)
        glBindTexture(target, 0);
    state->haveAppliedTextureAttribute(state->getActiveTextureUnit(), osg::StateAttribute::TEXTURE);
    while (glGetError() != GL_NO_ERROR)
    {
    }
    texture->apply(*state);
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->readImageFromCurrentTexture(state->getContextID(), false, type < 0 ? GL_UNSIGNED_BYTE : GLenum(type),
                                       static_cast<unsigned>(QuvTexture::toCubeFace(face)));
    if (glGetError() != GL_NO_ERROR || !image->data())
        return nullptr;
    return image.release();
}
