// Copying from a 4-sample frame-buffer stage whose viewport starts at (16, 16):
// the copied rectangle must have been resolved before it is read.

#include "GLTestSupport.h"

#include "render/quvosg/CopyScreenToTexture.h"
#include "render/quvosg/RenderStage.h"

#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the screen into its texture when drawn, after what its bin follows.
class CopyDrawable : public osg::Drawable
{
public:
    explicit CopyDrawable(osg::Texture2D* target) : target(target)
    {
        setUseDisplayList(false);
        setCullingActive(false);
    }
    void drawImplementation(osg::RenderInfo& renderInfo) const override
    {
        stage = quvosg::getFrameBufferRenderStage(*renderInfo.getState());
        quvosg::copyScreenToTexture(*renderInfo.getState(), target.get());
    }
    osg::ref_ptr<osg::Texture2D> target;
    mutable osgUtil::RenderStage* stage = nullptr;
};

osg::Texture2D* makeTexture(GLint internalFormat, GLenum sourceFormat, GLenum sourceType)
{
    osg::Texture2D* texture = new osg::Texture2D;
    texture->setInternalFormat(internalFormat);
    texture->setSourceFormat(sourceFormat);
    texture->setSourceType(sourceType);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    return texture;
}

class CopyScreenToTextureTest : public quvtest::SceneViewDrawFixture
{
protected:
    // A 4-sample frame-buffer camera with viewport (16, 16, 32, 32), blue
    // behind a red quad over its left half, and the copy drawn after the quad.
    void drawInto(osg::Texture2D* target)
    {
        camera = new osg::Camera;
        camera->setRenderOrder(osg::Camera::PRE_RENDER);
        camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
        camera->setViewport(16, 16, 32, 32);
        camera->setClearColor(osg::Vec4(0, 0, 1, 1));
        camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Depth is written only while it is tested.
        camera->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
        camera->attach(osg::Camera::COLOR_BUFFER, makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE), 0, 0, false, 4, 0);
        camera->attach(osg::Camera::DEPTH_BUFFER, makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT), 0,
                       0, false, 4, 0);
        camera->addChild(quvtest::makeShadedQuad(-1, -1, 0, 1, "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }"));
        copier = new CopyDrawable(target);
        osg::ref_ptr<osg::Geode> copyGeode = new osg::Geode;
        copyGeode->setCullingActive(false);
        copyGeode->addDrawable(copier.get());
        copyGeode->getOrCreateStateSet()->setRenderBinDetails(100, "RenderBin");
        camera->addChild(copyGeode.get());
        root->addChild(camera.get());
        drawFrame();
        ASSERT_NE(copier->stage, nullptr);
        ASSERT_NE(copier->stage->getMultisampleResolveFramebufferObject(), nullptr) << "no multisampled stage";
    }

    template <typename T>
    std::vector<T> readTexture(osg::Texture2D* texture, GLenum format, GLenum type, int components)
    {
        std::vector<T> texels(32 * 32 * components);
        osg::Texture::TextureObject* object = texture->getTextureObject(contextID);
        EXPECT_NE(object, nullptr);
        if (!object)
            return texels;
        EXPECT_EQ(texture->getTextureWidth(), 32);
        EXPECT_EQ(texture->getTextureHeight(), 32);
        glBindTexture(GL_TEXTURE_2D, object->id());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, type, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels;
    }

    void releaseScene() override
    {
        camera = nullptr;
        copier = nullptr;
        quvtest::SceneViewDrawFixture::releaseScene();
    }

    osg::ref_ptr<osg::Camera> camera;
    osg::ref_ptr<CopyDrawable> copier;
};

TEST_F(CopyScreenToTextureTest, ColourCopyFromAnOffsetViewportIsResolvedWhole)
{
    osg::ref_ptr<osg::Texture2D> target = makeTexture(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    drawInto(target.get());
    const std::vector<unsigned char> texels = readTexture<unsigned char>(target.get(), GL_RGBA, GL_UNSIGNED_BYTE, 4);
    struct Probe
    {
        int x, y;
        unsigned char r, b;
    };
    // Texel (0, 0) is window pixel (16, 16); the red quad covers texels x < 16.
    for (const Probe& probe : {Probe{1, 1, 255, 0}, Probe{14, 30, 255, 0}, Probe{17, 1, 0, 255}, Probe{30, 30, 0, 255},
                               Probe{20, 20, 0, 255}})
    {
        const unsigned char* texel = &texels[(probe.y * 32 + probe.x) * 4];
        EXPECT_NEAR(texel[0], probe.r, 1) << probe.x << ", " << probe.y;
        EXPECT_NEAR(texel[2], probe.b, 1) << probe.x << ", " << probe.y;
    }
}

TEST_F(CopyScreenToTextureTest, DepthCopyHoldsTheDrawnDepth)
{
    osg::ref_ptr<osg::Texture2D> target = makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT);
    drawInto(target.get());
    const std::vector<float> depths = readTexture<float>(target.get(), GL_DEPTH_COMPONENT, GL_FLOAT, 1);
    for (int y : {1, 16, 30})
    {
        EXPECT_NEAR(depths[y * 32 + 4], 0.5f, 0.01f) << "drawn, row " << y;
        EXPECT_FLOAT_EQ(depths[y * 32 + 28], 1.0f) << "cleared, row " << y;
    }
}

TEST_F(CopyScreenToTextureTest, NothingWithoutAnAppliedViewport)
{
    osg::ref_ptr<osg::Texture2D> target = makeTexture(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    quvosg::copyScreenToTexture(*state, target.get());
    EXPECT_EQ(target->getTextureObject(contextID), nullptr);
}

} // namespace
