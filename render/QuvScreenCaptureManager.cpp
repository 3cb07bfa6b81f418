#include "render/QuvScreenCaptureManager.h"

#include "effects/textures/QuvTexture.h"

#include <osg/GL>
#include <osg/Image>
#include <osg/Notify>
#include <osg/State>
#include <osg/Texture2D>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

namespace {

using Flags = QuvScreenCaptureManager::Flags;

// Errors left by earlier calls would be taken for the read's; a lost context
// answers errors forever, so the drain is bounded.
void drainGLErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

} // namespace

QuvScreenCaptureManager::QuvScreenCaptureManager() = default;

QuvScreenCaptureManager::~QuvScreenCaptureManager() = default;

void QuvScreenCaptureManager::addFileCapture(const char* name, int flags)
{
    if (name)
        _files[name] = flags;
}

void QuvScreenCaptureManager::addTextureCapture(QuvTexture* texture, int flags)
{
    if (texture)
        _textures[texture] = flags;
}

void QuvScreenCaptureManager::capture(osg::State* state, int x, int y, int width, int height)
{
    if (_files.empty() && _textures.empty())
        return;
    bool needRGB = false, needRGBA = false;
    for (const auto& file : _files)
        ((file.second & ALPHA) ? needRGBA : needRGB) = true;
    for (const auto& texture : _textures)
        if (!(texture.second & COPY_TO_2D))
            ((texture.second & ALPHA) ? needRGBA : needRGB) = true;

    osg::ref_ptr<osg::Image> rgb, rgba;
    for (auto* wanted : {needRGB ? &rgb : nullptr, needRGBA ? &rgba : nullptr})
    {
        if (!wanted || !state)
            continue;
        drainGLErrors();
        glReadBuffer(GL_BACK);
        osg::ref_ptr<osg::Image> image = new osg::Image;
        image->readPixels(x, y, width, height, wanted == &rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, 1);
        ++_reads;
        if (!state->checkGLErrors("glReadPixels"))
            *wanted = image;
    }

    for (const auto& file : _files)
    {
        osg::Image* image = (file.second & ALPHA) ? rgba.get() : rgb.get();
        // A failed read must not look like a saved screenshot.
        if (!image || !osgDB::writeImageFile(*image, file.first, osgDB::Registry::instance()->getOptions()))
            osg::notify(osg::FATAL) << "** ERROR: Failed to capture screen to '" << file.first << "'" << std::endl;
    }
    for (const auto& request : _textures)
    {
        QuvTexture& texture = *request.first;
        if (request.second & COPY_TO_2D)
        {
            auto* texture2D = dynamic_cast<osg::Texture2D*>(texture.GetTexture());
            if (texture2D && state)
                texture2D->copyTexImage2D(*state, x, y, width, height);
            else if (!texture2D)
                osg::notify(osg::FATAL) << "** ERROR: Can only copy screen to textures of type 2D" << std::endl;
            continue;
        }
        osg::Image* image = (request.second & ALPHA) ? rgba.get() : rgb.get();
        if (image)
            texture.SetImage(image, 0);
        else
            osg::notify(osg::FATAL) << "** ERROR: Failed to capture screen to texture" << std::endl;
    }
}

void QuvScreenCaptureManager::clear()
{
    _files.clear();
    _textures.clear();
}
