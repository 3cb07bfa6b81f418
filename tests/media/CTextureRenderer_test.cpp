#include "media/CTextureRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

quv::media::VideoFormat bgr(int width, int height)
{
    quv::media::VideoFormat format;
    format.width = width;
    format.height = height;
    format.bitsPerPixel = 24;
    return format;
}

} // namespace

TEST(CTextureRenderer, TheFirstOfferFixesTheDepth)
{
    CTextureRenderer renderer(CTextureRenderer::makeImage());
    quv::media::VideoFormat format = bgr(4, 2);
    format.bitsPerPixel = 32;
    EXPECT_TRUE(renderer.checkType(format));
    format.bitsPerPixel = 24;
    EXPECT_FALSE(renderer.checkType(format));
    format.bitsPerPixel = 32;
    format.height = -2; // bottom-up or top-down, the height counts as positive
    renderer.setType(format);
    renderer.swapFrame();
    EXPECT_EQ(2, renderer.getImage()->t());
    EXPECT_EQ(static_cast<GLenum>(0x80E1), renderer.getImage()->getPixelFormat());
}

// While scripts view the image's bytes the swap must neither free nor reuse
// them: the viewed image keeps its array and the texture gets a fresh image.
TEST(CTextureRenderer, AViewedImageKeepsItsBytesAcrossSwapsAndTheRenderersEnd)
{
    osg::ref_ptr<osg::Image> viewed;
    const unsigned char* viewedBytes = nullptr;
    osg::ref_ptr<osg::Image> handedOver;
    {
        CTextureRenderer renderer(CTextureRenderer::makeImage());
        renderer.replaceImage = [&](osg::Image* image) { handedOver = image; };
        renderer.checkType(bgr(2, 2));
        renderer.setType(bgr(2, 2));
        const std::vector<unsigned char> first(12, 7), second(12, 9);
        renderer.renderSample(first.data(), first.size(), 6);
        renderer.swapFrame();
        viewed = renderer.getImage();
        viewedBytes = viewed->data();
        viewed->setUserValue("quv_buffer_views", 1);

        renderer.renderSample(second.data(), second.size(), 6);
        renderer.swapFrame();
        EXPECT_NE(viewed.get(), renderer.getImage());
        EXPECT_EQ(renderer.getImage(), handedOver.get());
        EXPECT_EQ(9, renderer.getImage()->data()[0]);
        ASSERT_EQ(viewedBytes, viewed->data());
        EXPECT_EQ(7, viewedBytes[11]);

        // The fresh image is viewed in turn when the renderer ends.
        handedOver->setUserValue("quv_buffer_views", 1);
    }
    EXPECT_EQ(7, viewed->data()[0]);
    EXPECT_EQ(2, viewed->s());
    EXPECT_EQ(9, handedOver->data()[11]) << "the last image keeps the frame it showed";
}

TEST(CTextureRenderer, ShortSamplesFillOnlyTheRowsTheyHold)
{
    CTextureRenderer renderer(CTextureRenderer::makeImage());
    renderer.checkType(bgr(2, 3));
    renderer.setType(bgr(2, 3));
    // Rows of 6 bytes, 8 apart; the sample ends inside the second row.
    const std::vector<unsigned char> sample = {1, 1, 1, 1, 1, 1, 0, 0, 2, 2, 2};
    renderer.renderSample(sample.data(), sample.size(), 8);
    renderer.swapFrame();
    const unsigned char* image = renderer.getImage()->data();
    EXPECT_EQ(std::vector<unsigned char>(6, 1), std::vector<unsigned char>(image, image + 6));
    EXPECT_EQ((std::vector<unsigned char>{2, 2, 2, 0, 0, 0}), std::vector<unsigned char>(image + 6, image + 12));
    EXPECT_EQ(std::vector<unsigned char>(6, 0), std::vector<unsigned char>(image + 12, image + 18));
}
