// Model files of render models and of the hidden-area mesh, read back
// through the "osgb" reader.

#include "SimulatedRuntime.h"

#include "extensions/openvr/ParvexModelCache.h"

#include <osg/Camera>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osg/UserDataContainer>
#include <osgDB/ReaderWriter>
#include <osgDB/Registry>

#include <sstream>

namespace {

class ModelCacheTest : public quvtest::SimulatedRuntime
{
protected:
    void SetUp() override
    {
        SimulatedRuntime::SetUp();
        ParvexModelCache::instance().clear();
    }

    static osg::ref_ptr<osg::Node> readBack(const ParvexModelCache::Buffer& bytes)
    {
        osgDB::ReaderWriter* reader = osgDB::Registry::instance()->getReaderWriterForExtension("osgb");
        if (!reader)
            return nullptr;
        std::istringstream stream(std::string(bytes.begin(), bytes.end()), std::ios::in | std::ios::binary);
        return reader->readNode(stream).getNode();
    }

    static bool hasExportMarker(const osg::Node& node)
    {
        const osg::UserDataContainer* container = node.getUserDataContainer();
        return container && container->getUserObjectIndex("__QUVANE_EXPORT__") < container->getNumUserObjects();
    }

    // A 4-vertex square of two triangles and a 2×2 texture of four colours;
    // `extraIndex` adds a third triangle reaching that index.
    static void addSquare(const char* name, int extraIndex = -1)
    {
        const float vertices[4 * 8] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0,
                                       1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1};
        std::vector<unsigned short> indices = {0, 1, 2, 0, 2, 3};
        if (extraIndex >= 0)
            indices.insert(indices.begin() + 3, {0, 1, static_cast<unsigned short>(extraIndex)});
        const unsigned char rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        vrsim_add_render_model(name, vertices, 4, indices.data(), static_cast<int>(indices.size() / 3), 2, 2, rgba);
    }

    ParvexModelCache& cache = ParvexModelCache::instance();
};

TEST_F(ModelCacheTest, RenderModelReadsBackAsTexturedGeodeWithMarker)
{
    addSquare("square");
    const ParvexModelCache::Buffer& bytes = cache.modelBuffer("square");
    ASSERT_FALSE(bytes.empty());
    osg::ref_ptr<osg::Node> node = readBack(bytes);
    ASSERT_TRUE(node.valid());
    EXPECT_TRUE(hasExportMarker(*node));
    osg::Geode* geode = node->asGeode();
    ASSERT_NE(geode, nullptr);
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->getName(), "square");
    EXPECT_EQ(geometry->getVertexArray()->getNumElements(), 4u);
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getNumIndices(), 6u);

    auto* texture = dynamic_cast<osg::Texture2D*>(
        geometry->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    ASSERT_NE(texture, nullptr);
    const osg::Image* image = texture->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFileName(), "square.png");
    ASSERT_EQ(image->s(), 2);
    ASSERT_EQ(image->t(), 2);
    const unsigned char expected[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::vector<unsigned char>(image->data(), image->data() + 16),
              std::vector<unsigned char>(expected, expected + 16));
}

TEST_F(ModelCacheTest, SecondRequestGivesTheSameBytesWithoutLoadingAgain)
{
    addSquare("square");
    vrsim_clear_call_log();
    const ParvexModelCache::Buffer first = cache.modelBuffer("square");
    const ParvexModelCache::Buffer& second = cache.modelBuffer("square");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(callLog(), "LoadRenderModel square\nFreeRenderModel square\n");
}

TEST_F(ModelCacheTest, FailedLoadIsReportedAtEveryRequest)
{
    for (const char* name : {"missing", ""})
    {
        SCOPED_TRACE(name);
        vrsim_clear_call_log();
        for (int request = 0; request < 2; ++request)
        {
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(cache.modelBuffer(name).empty());
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      std::string("**ERROR: Failed to load render model for Parvex tracker (") + name + ")\n");
        }
        EXPECT_EQ(callLog(), std::string("LoadRenderModel ") + name + "\nLoadRenderModel " + name + "\n");
    }
}

TEST_F(ModelCacheTest, TriangleReachingPastTheVerticesIsDroppedWithOneWarning)
{
    addSquare("broken", 4);
    ::testing::internal::CaptureStderr();
    const ParvexModelCache::Buffer& bytes = cache.modelBuffer("broken");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "** WARNING: Parvex render model (broken) has triangles past its 4 vertices; they are dropped\n");
    osg::ref_ptr<osg::Node> node = readBack(bytes);
    ASSERT_TRUE(node.valid() && node->asGeode());
    osg::Geometry* geometry = node->asGeode()->getDrawable(0)->asGeometry();
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getNumIndices(), 6u);
}

TEST_F(ModelCacheTest, ModelWithoutTextureBytesHasNoTexture)
{
    const float vertices[3 * 8] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1};
    const unsigned short indices[3] = {0, 1, 2};
    vrsim_add_render_model("plain", vertices, 3, indices, 1, 0, 0, nullptr);
    osg::ref_ptr<osg::Node> node = readBack(cache.modelBuffer("plain"));
    ASSERT_TRUE(node.valid() && node->asGeode());
    osg::Geometry* geometry = node->asGeode()->getDrawable(0)->asGeometry();
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE), nullptr);
}

TEST_F(ModelCacheTest, HiddenMeshIsACameraWithOneGeodePerEye)
{
    osg::ref_ptr<osg::Node> node = readBack(cache.modelBuffer("quvane_hidden_mesh"));
    ASSERT_TRUE(node.valid());
    EXPECT_TRUE(hasExportMarker(*node));
    osg::Camera* camera = node->asCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getClearMask(), 0u);
    EXPECT_EQ(camera->getRenderOrder(), osg::Camera::NESTED_RENDER);
    EXPECT_EQ(camera->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    auto* depth = dynamic_cast<osg::Depth*>(camera->getStateSet()->getAttribute(osg::StateAttribute::DEPTH));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->getFunction(), osg::Depth::ALWAYS);
    EXPECT_EQ(depth->getZNear(), 0.0);
    EXPECT_EQ(depth->getZFar(), 0.0);
    EXPECT_EQ(camera->getStateSet()->getBinNumber(), -1000000);

    ASSERT_EQ(camera->getNumChildren(), 2u);
    // The left eye's mesh is hidden from the right eye's mask 16, the right eye's from mask 8.
    const unsigned hiddenFrom[2] = {16u, 8u};
    for (unsigned eye = 0; eye < 2; ++eye)
    {
        osg::Geode* geode = camera->getChild(eye)->asGeode();
        ASSERT_NE(geode, nullptr);
        EXPECT_EQ(geode->getNodeMask(), ~0u & ~hiddenFrom[eye]);
        osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(geometry->getName(), "hidden_area_mesh");
        EXPECT_EQ(geometry->getVertexArray()->getNumElements(), 6u);
    }
}

TEST_F(ModelCacheTest, HiddenMeshWithoutTrianglesIsACameraWithoutChildren)
{
    vrsim_set_hidden_mesh(0, nullptr, 0);
    vrsim_set_hidden_mesh(1, nullptr, 0);
    osg::ref_ptr<osg::Node> node = readBack(cache.modelBuffer("quvane_hidden_mesh"));
    ASSERT_TRUE(node.valid() && node->asCamera());
    EXPECT_EQ(node->asCamera()->getNumChildren(), 0u);
}

TEST(ModelCacheWithoutRuntime, HiddenMeshAndRenderModelReportTheMissingInterface)
{
    quvvr::VR_Shutdown();
    ParvexModelCache::instance().clear();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(ParvexModelCache::instance().modelBuffer("quvane_hidden_mesh").empty());
    EXPECT_TRUE(ParvexModelCache::instance().modelBuffer("vrsim_box").empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "**ERROR: Failed to init Parvex system interface\n"
              "**ERROR: Failed to init Parvex render model interface\n");
}

} // namespace
