// Image data of texture handles without a graphics context: raw pixel data,
// blank textures, 3D slices, cube faces, loading and saving files and
// streams, and images that buffer views look at.

#include "effects/textures/QuvTexture.h"
#include "effects/textures/TextureImageLimits.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <osg/Image>
#include <osg/Texture2DArray>
#include <osg/ValueObject>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

osg::ref_ptr<QuvTexture> newTexture(int kind) { return new QuvTexture(kind); }

// An image of one byte value throughout (named for the messages).
osg::ref_ptr<osg::Image> filledImage(int width, int height, int depth, unsigned char value, GLenum format = GL_RGB,
                                         GLenum type = GL_UNSIGNED_BYTE, const std::string& name = "slice.png")
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(width, height, depth, format, type);
    std::memset(image->data(), value, image->getTotalSizeInBytes());
    image->setFileName(name);
    return image;
}

// The bytes of depth slice r of the image.
std::vector<unsigned char> sliceBytes(const osg::Image& image, int r)
{
    const unsigned char* start = image.data(0, 0, r);
    return {start, start + image.getImageSizeInBytes()};
}

TEST(TextureImages, SetImageDataChecksSizeFormatAndBuffer)
{
    const std::vector<char> bytes(64, 7);
    struct Case
    {
        int format, width, height, depth, size;
        Lines expected;
    };
    const Case refused[] = {
        {0, 4, 4, 1, 47, {"** ERROR: Invalid buffer size for image data, expected 48 bytes, got 47 bytes."}},
        {0, 0, 4, 1, 64, {"** ERROR: Invalid size for image data ( 0 x 4 x 1 )"}},
        {0, 4, 4, 0, 64, {"** ERROR: Invalid size for image data ( 4 x 4 x 0 )"}},
        {2, 4, 4, 1, 64, {"** ERROR: Invalid pixel format specified for image data (2)"}},
        {15, 4, 4, 1, 64, {"** ERROR: Invalid pixel format specified for image data (15)"}},
        // Sides whose product passes any int are refused before a byte is read.
        {1, 1048576, 1048576, 1, 64, {"** ERROR: Invalid size for image data ( 1048576 x 1048576 x 1 )"}},
        {1, 65536, 32768, 1, 64, {"** ERROR: Invalid size for image data ( 65536 x 32768 x 1 )"}},
    };
    for (const Case& c : refused)
    {
        osg::ref_ptr<QuvTexture> texture = newTexture(1);
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_FALSE(texture->SetImageData(c.format, c.width, c.height, c.depth, bytes.data(), c.size, 0));
        EXPECT_EQ(c.expected, log.lines());
        EXPECT_EQ(nullptr, texture->GetImage(0));
    }

    {
        // A volume whose byte count passes 64 bits is refused, not wrapped to a count the buffer meets.
        osg::ref_ptr<QuvTexture> volume = newTexture(2);
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_FALSE(volume->SetImageData(1, 2097152, 2097152, 2097152, bytes.data(), 64, 0));
        EXPECT_EQ(Lines{"** ERROR: Invalid size for image data ( 2097152 x 2097152 x 2097152 )"}, log.lines());
    }

    osg::ref_ptr<QuvTexture> texture = newTexture(1);
    ASSERT_TRUE(texture->SetImageData(0, 4, 4, 1, bytes.data(), 48, 0));
    osg::ref_ptr<osg::Image> first = texture->GetImage(0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(GL_UNSIGNED_BYTE, first->getDataType());
    EXPECT_EQ(1u, first->getPacking());
    EXPECT_EQ(7, first->data()[47]);

    // The same size and format is copied into the image in place.
    const std::vector<char> others(48, 9);
    const unsigned modified = first->getModifiedCount();
    ASSERT_TRUE(texture->SetImageData(0, 4, 4, 1, others.data(), 64, 0));
    EXPECT_EQ(first.get(), texture->GetImage(0));
    EXPECT_EQ(9, first->data()[0]);
    EXPECT_EQ(modified + 1, first->getModifiedCount());

    // A 1D texture takes height 1 whatever is given; a 3D texture the depth.
    osg::ref_ptr<QuvTexture> line = newTexture(0);
    ASSERT_TRUE(line->SetImageData(10, 8, 5, 3, bytes.data(), 8, 0));
    EXPECT_EQ(1, line->GetImage(0)->t());
    osg::ref_ptr<QuvTexture> volume = newTexture(2);
    ASSERT_TRUE(volume->SetImageData(10, 2, 2, 3, bytes.data(), 12, 0));
    EXPECT_EQ(3, volume->GetImage(0)->r());
}

TEST(TextureImages, ARefusedFaceMakesTheImageOperationsFail)
{
    const std::vector<char> bytes(48, 1);
    osg::ref_ptr<QuvTexture> multisample = newTexture(5);
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_FALSE(multisample->SetImageData(0, 4, 4, 1, bytes.data(), 48, 0));
    osg::ref_ptr<QuvTexture> flat = newTexture(1);
    EXPECT_FALSE(flat->SetImageData(0, 4, 4, 1, bytes.data(), 48, 1));
    EXPECT_FALSE(flat->SetImage(filledImage(2, 2, 1, 0), -1));
    EXPECT_EQ((Lines{"** ERROR: Cannot set image for texture, invalid face: 0",
                     "** ERROR: Cannot set image for texture, invalid face: 1",
                     "** ERROR: Cannot set image for texture, invalid face: -1"}),
              log.lines());
}

TEST(TextureImages, BlankTextures)
{
    struct Case
    {
        int kind, format, width, height, depth;
        unsigned images;
        int imageSize[3];
        Lines expected;
    };
    const Case cases[] = {
        {3, 1, 64, 64, 9, 6, {64, 64, 1}, {}},
        {6, 0, 8, 4, 5, 5, {8, 4, 1}, {}},
        {2, 10, 8, 4, 5, 1, {8, 4, 5}, {}},
        {0, 0, 16, 3, 1, 1, {16, 1, 1}, {}},
        {1, 12, 5, 3, 2, 1, {5, 3, 1}, {}},
        {5, 0, 4, 4, 1, 0, {0, 0, 0}, {"** ERROR: Cannot set image for texture, invalid face: 0"}},
    };
    for (const Case& c : cases)
    {
        quvtest::NotifyCapture log(osg::WARN);
        osg::ref_ptr<QuvTexture> texture = QuvTexture::CreateBlankTexture(c.kind, c.format, c.width, c.height, c.depth);
        ASSERT_NE(nullptr, texture) << "kind " << c.kind;
        EXPECT_EQ(c.expected, log.lines()) << "kind " << c.kind;
        osg::Texture* object = texture->GetTexture();
        EXPECT_EQ(c.images, object->getNumImages()) << "kind " << c.kind;
        for (unsigned i = 0; i < c.images; ++i)
        {
            const osg::Image* image = object->getImage(i);
            ASSERT_NE(nullptr, image) << "kind " << c.kind << " image " << i;
            EXPECT_EQ(c.imageSize[0], image->s());
            EXPECT_EQ(c.imageSize[1], image->t());
            EXPECT_EQ(c.imageSize[2], image->r());
            const unsigned char* data = image->data();
            EXPECT_TRUE(std::all_of(data, data + image->getTotalSizeInBytes(), [](unsigned char b) { return b == 0; }));
        }
        EXPECT_EQ(GL_LINEAR, texture->GetFilter(0));
        EXPECT_EQ(GL_LINEAR, texture->GetFilter(1));
        EXPECT_EQ(0, texture->GetMode(-22));
        if (c.images > 0)
        {
            EXPECT_EQ(c.format, texture->GetFormat()) << "kind " << c.kind;
        }
    }

    struct Refusal
    {
        int kind, format, width, height, depth;
        std::string line;
    };
    const Refusal refusals[] = {
        {1, 2, 64, 64, 1, "** ERROR: Invalid pixel format specified for blank texture (2)"},
        {0, 0, 64, 0, 1, "** ERROR: Invalid size for blank texture ( 64 x 0 x 1 )"},
        {1, 1, 1048576, 1048576, 1, "** ERROR: Invalid size for blank texture ( 1048576 x 1048576 x 1 )"},
        {6, 1, 4096, 4096, 4096, "** ERROR: Invalid size for blank texture ( 4096 x 4096 x 4096 )"},
        // Layers times layer bytes pass 64 bits: refused, not wrapped to a small count.
        {6, 1, 67108864, 67108864, 16777216, "** ERROR: Invalid size for blank texture ( 67108864 x 67108864 x 16777216 )"},
    };
    for (const Refusal& r : refusals)
    {
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_EQ(nullptr, QuvTexture::CreateBlankTexture(r.kind, r.format, r.width, r.height, r.depth));
        EXPECT_EQ(Lines{r.line}, log.lines());
    }
}

TEST(TextureImages, AnArrayKeepsWithinTheDriversLayerLimitOnceItIsKnown)
{
    const auto blank = [](int kind, int depth) {
        return osg::ref_ptr<QuvTexture>(QuvTexture::CreateBlankTexture(kind, 0, 2, 2, depth));
    };
    setArrayLayerLimit(8);
    EXPECT_NE(nullptr, blank(6, 8));
    {
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_EQ(nullptr, blank(6, 9));
        EXPECT_EQ(Lines{"** ERROR: Invalid size for blank texture ( 2 x 2 x 9 )"}, log.lines());
    }
    // The limit is of layers: a volume's depth is bounded by its own option.
    EXPECT_NE(nullptr, blank(2, 9));
    setArrayLayerLimit(0);
    EXPECT_NE(nullptr, blank(6, 9));
}

class VolumeTexture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texture = newTexture(2);
        volume = filledImage(64, 64, 8, 0x11, GL_RGB, GL_UNSIGNED_BYTE, "volume.rgb");
        ASSERT_TRUE(texture->SetImage(volume.get(), 0));
    }

    osg::ref_ptr<QuvTexture> texture;
    osg::ref_ptr<osg::Image> volume;
};

TEST_F(VolumeTexture, ASliceOfTheSameFormatAndSizeReplacesThatSliceOnly)
{
    osg::ref_ptr<osg::Image> slice = filledImage(64, 64, 1, 0x77);
    ASSERT_TRUE(texture->SetImage(slice.get(), 3));
    EXPECT_EQ(volume.get(), texture->GetImage(0));
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(std::vector<unsigned char>(64 * 64 * 3, r == 3 ? 0x77 : 0x11), sliceBytes(*volume, r)) << r;
}

TEST_F(VolumeTexture, SlicesThatDoNotFitAreRefusedWithTheirReason)
{
    struct Case
    {
        osg::ref_ptr<osg::Image> image;
        int face;
        std::string line;
    };
    const Case cases[] = {
        {filledImage(64, 64, 1, 0x77), 8,
         "** ERROR: 'slice.png' cannot be loaded into depth 8 of 3D texture. Valid range is 0-7"},
        {filledImage(32, 32, 1, 0x77), 2,
         "** ERROR: Size of 'slice.png' (32 x 32) does not match size of 3D image (64 x 64)"},
        {filledImage(64, 64, 1, 0x77, GL_RGBA), 2, "** ERROR: 'slice.png' does not contain same pixel format as 3D image"},
        // The same pixel format in floats would be copied with the wrong byte count.
        {filledImage(64, 64, 1, 0x77, GL_RGB, GL_FLOAT), 2,
         "** ERROR: 'slice.png' does not contain same pixel format as 3D image"},
        {filledImage(64, 64, 2, 0x77), 2, "** ERROR: Cannot load 'slice.png' into existing 3D image"},
    };
    for (const Case& c : cases)
    {
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_FALSE(texture->SetImage(c.image.get(), c.face)) << c.line;
        EXPECT_EQ(Lines{c.line}, log.lines());
        EXPECT_EQ(volume.get(), texture->GetImage(0));
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(std::vector<unsigned char>(64 * 64 * 3, 0x11), sliceBytes(*volume, r)) << r;
    }
}

TEST_F(VolumeTexture, AnotherImageAtFaceZeroReplacesTheWholeImage)
{
    osg::ref_ptr<osg::Image> smaller = filledImage(32, 32, 1, 0x55);
    ASSERT_TRUE(texture->SetImage(smaller.get(), 0));
    EXPECT_EQ(smaller.get(), texture->GetImage(0));
}

TEST(TextureImages, AnEmptyVolumeRefusesSlicesAboveZero)
{
    osg::ref_ptr<QuvTexture> texture = newTexture(2);
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_FALSE(texture->SetImage(filledImage(4, 4, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, "b.png"), 2));
    EXPECT_EQ(Lines{"** ERROR: Cannot load 'b.png' into existing 3D image"}, log.lines());
    EXPECT_EQ(nullptr, texture->GetImage(0));
}

class ImageFiles : public ::testing::Test
{
protected:
    std::string writePng(const std::string& name, int width, int height, unsigned char value)
    {
        const std::string path = folder.file(name);
        osg::ref_ptr<osg::Image> image = filledImage(width, height, 1, value);
        EXPECT_TRUE(osgDB::writeImageFile(*image, path));
        return path;
    }

    quvtest::TempDir folder;
};

TEST_F(ImageFiles, CubeFacesSwapTwoAndThreeAndOnlyFaceZeroNamesTheTexture)
{
    const std::string first = writePng("first.png", 4, 4, 0x10);
    const std::string third = writePng("third.png", 4, 4, 0x30);
    osg::ref_ptr<QuvTexture> cube = newTexture(3);
    ASSERT_TRUE(cube->LoadFile(first.c_str(), 0));
    ASSERT_TRUE(cube->LoadFile(third.c_str(), 3));
    EXPECT_EQ(first, cube->GetFilename());
    ASSERT_NE(nullptr, cube->GetTexture()->getImage(2));
    EXPECT_EQ(0x30, cube->GetTexture()->getImage(2)->data()[0]);
    EXPECT_EQ(nullptr, cube->GetTexture()->getImage(3));
    EXPECT_EQ(cube->GetTexture()->getImage(2), cube->GetImage(3));

    osg::ref_ptr<QuvTexture> flat = newTexture(1);
    ASSERT_TRUE(flat->LoadFile(third.c_str(), 0));
    EXPECT_EQ(third, flat->GetFilename());
}

TEST_F(ImageFiles, LoadingFailuresAndVolumeSlicesFromFiles)
{
    quvtest::NotifyCapture log(osg::WARN);
    osg::ref_ptr<QuvTexture> texture = newTexture(1);
    const std::string missing = folder.file("missing.png");
    EXPECT_FALSE(texture->LoadFile(missing.c_str(), 0));
    EXPECT_EQ(Lines{"** ERROR: Failed to load texture: '" + missing + "'"}, log.lines());
    EXPECT_EQ("", texture->GetFilename());

    const std::string slice = writePng("slice.png", 64, 64, 0x77);
    osg::ref_ptr<QuvTexture> volume = newTexture(2);
    osg::ref_ptr<osg::Image> image = filledImage(64, 64, 8, 0x11);
    ASSERT_TRUE(volume->SetImage(image.get(), 0));
    ASSERT_TRUE(volume->LoadFile(slice.c_str(), 3));
    EXPECT_EQ("", volume->GetFilename());
    EXPECT_EQ(std::vector<unsigned char>(64 * 64 * 3, 0x77), sliceBytes(*image, 3));
    EXPECT_EQ(std::vector<unsigned char>(64 * 64 * 3, 0x11), sliceBytes(*image, 4));
    log.clear();
    EXPECT_FALSE(volume->LoadFile(slice.c_str(), 8));
    EXPECT_EQ(Lines{"** ERROR: '" + slice + "' cannot be loaded into depth 8 of 3D texture. Valid range is 0-7"},
              log.lines());
}

TEST_F(ImageFiles, SavingToStreamsAndFiles)
{
    osg::ref_ptr<QuvTexture> texture = newTexture(1);
    osg::ref_ptr<osg::Image> image = filledImage(4, 2, 1, 0);
    for (int i = 0; i < 24; ++i)
        image->data()[i] = static_cast<unsigned char>(i * 10);
    ASSERT_TRUE(texture->SetImage(image.get(), 0));

    std::ostringstream raw;
    ASSERT_TRUE(texture->SaveToBuffer("<raw>", raw, 0, -1));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->data()), 24), raw.str());

    std::stringstream png;
    ASSERT_TRUE(texture->SaveToBuffer("PNG", png, 0, -1));
    osgDB::ReaderWriter* reader = osgDB::Registry::instance()->getReaderWriterForExtension("png");
    ASSERT_NE(nullptr, reader);
    osg::ref_ptr<osg::Image> decoded = reader->readImage(png).getImage();
    ASSERT_NE(nullptr, decoded);
    ASSERT_EQ(4, decoded->s());
    ASSERT_EQ(2, decoded->t());
    EXPECT_EQ(0, std::memcmp(decoded->data(), image->data(), 24));

    std::ostringstream ignored;
    struct Refusal
    {
        std::string name;
        std::string line;
    };
    const Refusal refusals[] = {
        {"", "** ERROR: '' must contain an extension for saving to buffer"},
        {"image.nosuchformat", "** ERROR: Cannot save 'image.nosuchformat' to buffer because extension is not supported"},
    };
    for (const Refusal& r : refusals)
    {
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_FALSE(texture->SaveToBuffer(r.name.c_str(), ignored, 0, -1));
        EXPECT_EQ(Lines{r.line}, log.lines());
    }

    // Without an image and without a graphics state there is nothing to save.
    osg::ref_ptr<QuvTexture> empty = newTexture(1);
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_FALSE(empty->SaveToBuffer("png", ignored, 0, -1));
    EXPECT_FALSE(empty->Save(folder.file("out.png").c_str(), 0));
    EXPECT_EQ((Lines{"** ERROR: Texture does not contain image data, cannot save to buffer",
                     "** ERROR: Texture does not contain image data, cannot save to file '" +
                         folder.file("out.png") + "'"}),
              log.lines());

    const std::string saved = folder.file("saved.png");
    ASSERT_TRUE(texture->Save(saved.c_str(), 0));
    osg::ref_ptr<osg::Image> reread = osgDB::readRefImageFile(saved);
    ASSERT_NE(nullptr, reread);
    EXPECT_EQ(0, std::memcmp(reread->data(), image->data(), 24));
}

TEST(TextureImages, ViewedBytesAreNeverWrittenAFreshImageTakesTheirPlace)
{
    const std::vector<char> bytes(48, 5);
    {
        // A volume whose byte count passes 64 bits is refused, not wrapped to a count the buffer meets.
        osg::ref_ptr<QuvTexture> volume = newTexture(2);
        quvtest::NotifyCapture log(osg::WARN);
        EXPECT_FALSE(volume->SetImageData(1, 2097152, 2097152, 2097152, bytes.data(), 64, 0));
        EXPECT_EQ(Lines{"** ERROR: Invalid size for image data ( 2097152 x 2097152 x 2097152 )"}, log.lines());
    }

    osg::ref_ptr<QuvTexture> texture = newTexture(1);
    ASSERT_TRUE(texture->SetImageData(0, 4, 4, 1, bytes.data(), 48, 0));
    osg::ref_ptr<osg::Image> viewed = texture->GetImage(0);
    viewed->setUserValue("quv_buffer_views", 1);
    const unsigned char* viewedBytes = viewed->data();

    const std::vector<char> others(48, 9);
    ASSERT_TRUE(texture->SetImageData(0, 4, 4, 1, others.data(), 48, 0));
    EXPECT_NE(viewed.get(), texture->GetImage(0));
    EXPECT_EQ(9, texture->GetImage(0)->data()[0]);
    EXPECT_EQ(viewedBytes, viewed->data());
    EXPECT_EQ(5, viewed->data()[47]);

    // A slice copied into a viewed volume goes to a copy of it.
    osg::ref_ptr<QuvTexture> volumeTexture = newTexture(2);
    osg::ref_ptr<osg::Image> volume = filledImage(4, 4, 3, 0x11);
    ASSERT_TRUE(volumeTexture->SetImage(volume.get(), 0));
    volume->setUserValue("quv_buffer_views", 2);
    ASSERT_TRUE(volumeTexture->SetImage(filledImage(4, 4, 1, 0x77), 1));
    osg::Image* fresh = volumeTexture->GetImage(0);
    ASSERT_NE(volume.get(), fresh);
    EXPECT_EQ(std::vector<unsigned char>(48, 0x11), sliceBytes(*volume, 1));
    EXPECT_EQ(std::vector<unsigned char>(48, 0x77), sliceBytes(*fresh, 1));
    EXPECT_EQ(std::vector<unsigned char>(48, 0x11), sliceBytes(*fresh, 2));
    int views = 0;
    EXPECT_FALSE(fresh->getUserValue("quv_buffer_views", views));

    // With the count back at 0 the bytes are written in place again.
    viewed = texture->GetImage(0);
    viewed->setUserValue("quv_buffer_views", 0);
    ASSERT_TRUE(texture->SetImageData(0, 4, 4, 1, bytes.data(), 48, 0));
    EXPECT_EQ(viewed.get(), texture->GetImage(0));
}

} // namespace
