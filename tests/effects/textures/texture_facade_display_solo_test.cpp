// The texture and program members of the facade on a running engine: the
// texture cache, background loads and their cancelling, registration, the
// defaults for free ids, assembly program files drawn for real, and textures
// read back from the graphics context, and what other script threads may do
// while a member reads a file. Pixels come from the back buffer.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "tests/render/PixelFrameTest.h"
#include "tests/support/ArrayOf.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/RecordingClusterHandler.h"
#include "tests/support/TempDir.h"

#include <osg/FragmentProgram>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using quvtest::RGB;
using quvtest::sameColour;
using Lines = std::vector<std::string>;

const std::pair<int, int> kCentre{160, 120};

// Writes a PNG of one colour (the folders must exist).
void writePng(const std::string& file, int width, int height, unsigned char red)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE);
    std::memset(image->data(), 0, image->getTotalSizeInBytes());
    image->data()[0] = red;
    ASSERT_TRUE(osgDB::writeImageFile(*image, file));
}

// A white unlit quad ahead with texture coordinates 0 to 1.
osg::Geode* texturedQuadAhead(float h)
{
    osg::Geode* geode = quvtest::quadAhead(h, osg::Vec4(1, 1, 1, 1));
    osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
    geometry->setTexCoordArray(0, quvtest::arrayOf<osg::Vec2Array>({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}));
    return geode;
}

// Red, green, blue and white texels, bottom row first.
const unsigned char kFourColours[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

// A 2 x 2 RGB texture of kFourColours with nearest filtering; its id, -1 when it could not be made.
int fourColourTexture()
{
    const int id = engine().AddBlankTexture(1, 0, 2, 2, 1);
    if (!engine().Tex_SetImageData(id, 0, 2, 2, 1, reinterpret_cast<const char*>(kFourColours), 12, 0))
        return -1;
    engine().Tex_SetFilter(id, 0, GL_NEAREST, 0);
    engine().Tex_SetFilter(id, 1, GL_NEAREST, 0);
    return id;
}

class TextureFacade : public quvtest::PixelFrameTest
{
protected:
    void SetUp() override
    {
        quvtest::PixelFrameTest::SetUp();
        if (!started())
            return;
        osgDB::makeDirectory("tex");
        writePng("tex/a.png", 4, 4, 10);
        writePng("tex/A.png", 8, 8, 20);
    }

    bool framesUntil(const std::function<bool()>& condition)
    {
        return quvtest::framesUntil(engine(), condition);
    }
};

TEST_F(TextureFacade, TheCacheSharesCopiesOrLoadsAgainByExactNameAndKind)
{
    const int first = engine().AddTexture("tex/a.png", 1, 0x10);
    ASSERT_NE(-1, first);
    EXPECT_EQ(first, engine().AddTexture("tex/a.png", 1, 0x10));

    // On this system another spelling is another file.
    const int other = engine().AddTexture("tex/A.png", 1, 0x10);
    ASSERT_NE(-1, other);
    EXPECT_NE(first, other);
    int size[3];
    engine().Tex_GetSize(other, 0, size);
    EXPECT_EQ(8, size[0]);

    const int copy = engine().AddTexture("tex/a.png", 1, 0x08);
    ASSERT_NE(-1, copy);
    EXPECT_NE(first, copy);
    EXPECT_STREQ("tex/a.png", engine().Tex_GetFilename(copy, 0));
    EXPECT_NE(engine().Tex_Get(first, 0)->GetTexture(), engine().Tex_Get(copy, 0)->GetTexture());

    const int anotherKind = engine().AddTexture("tex/a.png", 4, 0x10);
    ASSERT_NE(-1, anotherKind);
    EXPECT_NE(first, anotherKind);
    EXPECT_EQ(4, engine().Tex_GetType(anotherKind, 0));

    // A background load has no file name, so the cache passes it by.
    const int queued = engine().AddTexture("tex/A.png", 0, 0x20);
    ASSERT_NE(-1, queued);
    EXPECT_EQ(1, engine().Tex_GetAsyncStatus(queued, 0));
    EXPECT_STREQ("", engine().Tex_GetFilename(queued, 0));
    ASSERT_TRUE(framesUntil([&] { return engine().Tex_GetAsyncStatus(queued, 0) != 1; }));
    EXPECT_EQ(2, engine().Tex_GetAsyncStatus(queued, 0));
    EXPECT_NE(nullptr, engine().Tex_GetImage(queued, 0, 0));
    const int again = engine().AddTexture("tex/A.png", 0, 0x10);
    EXPECT_NE(queued, again);

    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().AddTexture("tex/none.png", 1, 0x10));
    EXPECT_EQ(Lines{"** ERROR: Failed to load texture: 'tex/none.png'"}, log.lines());
}

TEST_F(TextureFacade, GraphicsStartBoundsTheLayersOfAnArrayByTheDriver)
{
    // A million layers of one pixel are 3 MB, far below the byte limit and above any driver's layer limit.
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().AddBlankTexture(6, 0, 1, 1, 1 << 20));
    EXPECT_EQ(Lines{"** ERROR: Invalid size for blank texture ( 1 x 1 x 1048576 )"}, log.lines());
    EXPECT_NE(-1, engine().AddBlankTexture(6, 0, 1, 1, 4));
}

TEST_F(TextureFacade, RemovingATextureCancelsItsPendingLoad)
{
    const int id = engine().AddTexture("tex/a.png", 1, 0x20);
    ASSERT_NE(-1, id);
    osg::ref_ptr<QuvTexture> texture = engine().Tex_Get(id, 0);
    ASSERT_EQ(1, texture->GetAsyncStatus());
    EXPECT_TRUE(engine().Tex_Remove(id, 0));
    EXPECT_EQ(0, texture->GetAsyncStatus());
    for (int frame = 0; frame < 5; ++frame)
        quvtest::frame(engine());
    EXPECT_EQ(0, texture->GetAsyncStatus());
    EXPECT_EQ(nullptr, texture->GetImage(0));
    EXPECT_FALSE(engine().Tex_Remove(id, 0));
    EXPECT_FALSE(engine().Tex_Remove(id, 2));
}

TEST_F(TextureFacade, RegistrationReachesTheClusterAndFreedIdsAreReused)
{
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    engine().Cluster_SetHandler(cluster.get());
    const int blank = engine().AddBlankTexture(1, 1, 4, 4, 1);
    const int render = engine().AddRenderTexture(1, 1, 64, 64, 1);
    const int copied = engine().Tex_Copy(blank, 0);
    ASSERT_NE(-1, blank);
    ASSERT_NE(-1, render);
    ASSERT_NE(-1, copied);
    EXPECT_TRUE(engine().Tex_Remove(render, 0));
    const int reused = engine().AddBlankTexture(6, 0, 2, 2, 3);
    engine().Cluster_SetHandler(nullptr);
    EXPECT_EQ(render, reused);
    using Report = quvtest::RecordingClusterHandler::ObjectReport;
    const std::uint64_t mask = engine().Cluster_GetMask();
    EXPECT_EQ((std::vector<Report>{{unsigned(blank), 15, mask},
                                   {unsigned(render), 15, mask},
                                   {unsigned(copied), 15, mask},
                                   {unsigned(reused), 15, mask}}),
              cluster->added);
    EXPECT_EQ((std::vector<Report>{{unsigned(render), 15, mask}}), cluster->removed);
    EXPECT_EQ(reused, engine().Tex_Get(reused, 0)->GetID());

    // Textures are event targets of their own (object type 15).
    osg::ref_ptr<quvtest::EventLog> events = new quvtest::EventLog;
    engine().Object_AddEventHandler(blank, 15, 77, events.get(), 0);
    EXPECT_TRUE(engine().Tex_Get(blank, 0)->getEventRegistered(77));
    engine().Object_RemoveEventHandler(blank, 15, 77, events.get());
    EXPECT_FALSE(engine().Tex_Get(blank, 0)->getEventRegistered(77));

    // A render texture: format and size without image, linear, clamped, not resized.
    const int target = engine().AddRenderTexture(1, 5, 64, 32, 1);
    EXPECT_EQ(5, engine().Tex_GetPixelFormat(target, 0));
    int size[3];
    engine().Tex_GetSize(target, 0, size);
    EXPECT_EQ(64, size[0]);
    EXPECT_EQ(32, size[1]);
    EXPECT_EQ(GL_LINEAR, engine().Tex_GetFilter(target, 0, 0));
    EXPECT_EQ(0, engine().Tex_GetMode(target, 0, -22));

    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().AddBlankTexture(1, 2, 4, 4, 1));
    EXPECT_EQ(-1, engine().Tex_Copy(blank, 1));
    EXPECT_EQ(Lines{"** ERROR: Invalid pixel format specified for blank texture (2)"}, log.lines());
}

TEST_F(TextureFacade, MembersOnAFreeIdOrAnotherKindAnswerTheirDefaults)
{
    const int id = engine().AddBlankTexture(1, 1, 2, 2, 1);
    for (const auto& [freeId, kind] : {std::pair{id + 50, 0}, {-1, 0}, {id, 1}, {id, 2}})
    {
        SCOPED_TRACE(testing::Message() << "id " << freeId << " kind " << kind);
        EXPECT_EQ(nullptr, engine().Tex_Get(freeId, kind));
        EXPECT_EQ(0, engine().Tex_GetType(freeId, kind));
        EXPECT_EQ(-1, engine().Tex_GetPixelFormat(freeId, kind));
        EXPECT_EQ(0, engine().Tex_GetPixelSize(freeId, kind));
        EXPECT_EQ(1.0f, engine().Tex_GetAnisotropy(freeId, kind));
        EXPECT_EQ(0, engine().Tex_GetFilter(freeId, kind, 0));
        EXPECT_EQ(0, engine().Tex_GetWrap(freeId, kind, 0));
        EXPECT_EQ(0, engine().Tex_GetCompression(freeId, kind));
        EXPECT_EQ(0, engine().Tex_GetMode(freeId, kind, -22));
        EXPECT_EQ(0, engine().Tex_GetAsyncStatus(freeId, kind));
        EXPECT_FALSE(engine().Tex_GetAutoScale(freeId, kind));
        EXPECT_EQ(nullptr, engine().Tex_GetFilename(freeId, kind));
        EXPECT_EQ(nullptr, engine().Tex_GetImage(freeId, kind, 0));
        unsigned bytes = 99;
        EXPECT_EQ(nullptr, engine().Tex_GetImageData(freeId, kind, 0, bytes));
        EXPECT_EQ(0u, bytes);
        int size[3] = {7, 7, 7};
        engine().Tex_GetSize(freeId, kind, size);
        EXPECT_EQ(0, size[0] + size[1] + size[2]);
        float colour[4] = {7, 7, 7, 7};
        engine().Tex_GetBorderColor(freeId, kind, colour);
        EXPECT_EQ(osg::Vec4f(0, 0, 0, 1), osg::Vec4f(colour[0], colour[1], colour[2], colour[3]));
        float rect[4] = {7, 7, 7, 7};
        engine().Tex_GetBorderRect(freeId, kind, rect);
        EXPECT_EQ(osg::Vec4f(0, 0, 0, 0), osg::Vec4f(rect[0], rect[1], rect[2], rect[3]));
        EXPECT_EQ(-1, engine().Tex_Copy(freeId, kind));
        EXPECT_FALSE(engine().Tex_LoadFile(freeId, "tex/a.png", 0, kind, 0));
        std::ostringstream stream;
        EXPECT_FALSE(engine().Tex_SaveToBuffer(freeId, kind, "png", stream, 0, -1));
        EXPECT_FALSE(engine().Tex_Save(freeId, kind, "out.png", 0));
    }
    const char bytes[48] = {};
    EXPECT_FALSE(engine().Tex_SetImageData(id + 50, 0, 4, 4, 1, bytes, 48, 0));
    EXPECT_TRUE(engine().Tex_SetImageData(id, 0, 4, 4, 1, bytes, 48, 0));
    unsigned size = 0;
    EXPECT_NE(nullptr, engine().Tex_GetImageData(id, 0, 0, size));
    EXPECT_EQ(48u, size);
}

TEST_F(TextureFacade, ACrLfProgramFileReachesTheProgramWithLineFeedsAndDrawsBlue)
{
    std::ofstream("blue.fp", std::ios::binary) << "!!ARBfp1.0\r\nMOV result.color, {0,0,1,1};\r\nEND";
    const int program = engine().AddFragmentProgram("blue.fp");
    ASSERT_NE(-1, program);
    EXPECT_EQ("!!ARBfp1.0\nMOV result.color, {0,0,1,1};\nEND\n",
              context().fragmentPrograms.get(program)->getFragmentProgram());

    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().AddVertexProgram("nope.vp"));
    EXPECT_EQ(Lines{"** ERROR: Could not find vertex program: nope.vp"}, log.lines());

    const int node = quvtest::addModel(engine(), quvtest::quadAhead(1.0f, osg::Vec4(1, 0, 0, 1)), 0, -1);
    engine().Node_ApplyFragmentProgram(node, program, "", 0);
    EXPECT_TRUE(sameColour(quvtest::kBlue, frameReading({kCentre})[0]));
    engine().Node_Remove(node, true);
}

TEST_F(TextureFacade, ATextureWhoseImageWasFreedAfterUploadIsReadBackFromTheContext)
{
    const int id = fourColourTexture();
    ASSERT_NE(-1, id);
    engine().Tex_SetMode(id, 0, -21, 1);
    // The scene graph frees only static images after the upload.
    engine().Tex_GetImage(id, 0, 0)->setDataVariance(osg::Object::STATIC);
    const int node = quvtest::addModel(engine(), texturedQuadAhead(1.0f), 0, -1);
    engine().Node_SetTexture(node, id, "", 0, -1, nullptr, 0, 0);
    frameReading({kCentre});
    ASSERT_EQ(nullptr, engine().Tex_GetImage(id, 0, 0)) << "the image is still held";

    std::ostringstream raw;
    ASSERT_TRUE(engine().Tex_SaveToBuffer(id, 0, "<raw>", raw, 0, -1));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kFourColours), 12), raw.str());
    engine().Node_Remove(node, true);
}

TEST_F(TextureFacade, AShaderDrawsItsUniformAndTheNextFrameSeesAChange)
{
    const int shader = engine().AddShader(0);
    ASSERT_TRUE(engine().Shader_LoadVertexCode(shader, "void main() { gl_Position = ftransform(); }"));
    ASSERT_TRUE(engine().Shader_LoadFragmentCode(shader, "uniform vec4 c; void main() { gl_FragColor = c; }"));
    const int colour = engine().AddUniform("c", 12, 1);
    float red[4] = {1, 0, 0, 1};
    engine().Uniform_SetValue(colour, 0, red);
    engine().Shader_AddUniform(shader, colour);
    EXPECT_STREQ("c", engine().Uniform_GetName(colour));
    EXPECT_EQ(12, engine().Uniform_GetDataType(colour));
    EXPECT_EQ(1, engine().Uniform_GetArraySize(colour));

    const int node = quvtest::addModel(engine(), quvtest::quadAhead(1.0f, osg::Vec4(0, 0, 1, 1)), 0, -1);
    engine().Node_ApplyShader(node, shader, "", 0);
    EXPECT_TRUE(sameColour(quvtest::kRed, frameReading({kCentre})[0]));
    float green[4] = {0, 1, 0, 1};
    engine().Uniform_SetValue(colour, 0, green);
    EXPECT_TRUE(sameColour(quvtest::kGreen, frameReading({kCentre})[0]));

    // A pass-through geometry stage links too.
    ASSERT_TRUE(engine().Shader_LoadGeometryCode(shader, R"(#version 150 compatibility
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
void main()
{
    for (int i = 0; i < 3; ++i)
    {
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
})"));
    ASSERT_TRUE(engine().Shader_LoadVertexCode(shader, "#version 150 compatibility\nvoid main() { gl_Position = ftransform(); }"));
    ASSERT_TRUE(engine().Shader_LoadFragmentCode(shader, "#version 150 compatibility\nuniform vec4 c; void main() { gl_FragColor = c; }"));
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_TRUE(sameColour(quvtest::kGreen, frameReading({kCentre})[0]));
    for (const std::string& line : log.lines())
        EXPECT_EQ(std::string::npos, line.find("failed")) << line;

    // Removed, the shader stays drawn; the uniform's links go with it.
    EXPECT_TRUE(engine().Shader_Remove(shader));
    EXPECT_FALSE(engine().Shader_Remove(shader));
    EXPECT_TRUE(sameColour(quvtest::kGreen, frameReading({kCentre})[0]));
    const int driver = engine().AddUniform("d", 12, 1);
    const int link = engine().Link_Create(engine().Linkable_Get(driver, 6), engine().Linkable_Get(colour, 6), 0);
    ASSERT_NE(-1, link);
    EXPECT_TRUE(engine().Uniform_Remove(colour));
    EXPECT_FALSE(engine().Link_Remove(link)) << "the link went with the uniform";
    EXPECT_TRUE(engine().Uniform_Remove(driver));
    EXPECT_EQ(nullptr, engine().Uniform_GetName(colour));
    EXPECT_EQ(-1, engine().Uniform_GetDataType(colour));
    float out[4] = {7, 7, 7, 7};
    EXPECT_EQ(0, engine().Uniform_GetValue(colour, 0, out));
    EXPECT_EQ(7.0f, out[0]);
    engine().Node_Remove(node, true);
}

TEST_F(TextureFacade, ATextureQuadShowsItsTextureOnTheOverlay)
{
    const int texture = fourColourTexture();
    ASSERT_NE(-1, texture);
    // 100 x 100 overlay pixels, centred on its origin.
    const int quad = engine().AddTextureQuad(0, -4, 100, 100);
    ASSERT_NE(-1, quad);
    engine().Node_SetTranslation(quad, 160.0f, 120.0f, 0.0f, 0);
    engine().Node_SetTexture(quad, texture, "", 0, -1, nullptr, 0, 0);
    const std::vector<RGB> seen = frameReading({{135, 95}, {185, 95}, {135, 145}, {185, 145}, {160, 175}});
    EXPECT_TRUE(sameColour(quvtest::kRed, seen[0]));
    EXPECT_TRUE(sameColour(quvtest::kGreen, seen[1]));
    EXPECT_TRUE(sameColour(quvtest::kBlue, seen[2]));
    EXPECT_TRUE(sameColour(RGB{255, 255, 255}, seen[3]));
    EXPECT_FALSE(sameColour(RGB{255, 255, 255}, seen[4])) << "outside the quad";
    engine().Node_Remove(quad, true);
}

TEST_F(TextureFacade, ARenderTextureSavedAfterOneFrameHoldsTheRenderNodesClearColour)
{
    const int texture = engine().AddRenderTexture(1, 1, 64, 64, 1);
    const int empty = engine().AddScene();
    const int node = engine().AddRenderNode(0);
    ASSERT_NE(-1, texture);
    ASSERT_NE(-1, node);
    engine().RenderNode_SetScene(node, empty, false);
    engine().RenderNode_SetRenderTexture(node, texture, 0, -1, 0);
    engine().RenderNode_SetViewport(node, 0, 0, 64, 64);
    engine().RenderNode_SetClearColor(node, 0.0f, 0.0f, 1.0f, 1.0f);
    frameReading({kCentre});

    std::ostringstream raw;
    ASSERT_TRUE(engine().Tex_SaveToBuffer(texture, 0, "<raw>", raw, 0, -1));
    const std::string bytes = raw.str();
    ASSERT_FALSE(bytes.empty());
    const std::size_t components = bytes.size() / (64 * 64);
    ASSERT_EQ(64u * 64u * components, bytes.size());
    ASSERT_GE(components, 3u);
    for (std::size_t texel : {std::size_t(0), std::size_t(64 * 32 + 32), std::size_t(64 * 64 - 1)})
    {
        SCOPED_TRACE(texel);
        const auto* pixel = reinterpret_cast<const unsigned char*>(bytes.data()) + texel * components;
        EXPECT_TRUE(sameColour(quvtest::kBlue, RGB{pixel[0], pixel[1], pixel[2]}));
    }
    engine().Node_Remove(node, true);
}

// The steps of a world script that gives a box a scene composer and an
// effect, and saves a texture it loaded, through the facade members its
// commands call.
TEST_F(TextureFacade, AComposerAndAnEffectColourABoxAndALoadedTextureSavesAgainEqual)
{
    const int png = engine().AddTexture("tex/A.png", 1, 0);
    ASSERT_NE(-1, png);
    int size[3];
    engine().Tex_GetSize(png, 0, size);
    EXPECT_EQ(8, size[0]);
    EXPECT_EQ(8, size[1]);
    ASSERT_TRUE(engine().Tex_Save(png, 0, "saved.png", 0));
    osg::ref_ptr<osg::Image> original = osgDB::readImageFile("tex/A.png");
    osg::ref_ptr<osg::Image> saved = osgDB::readImageFile("saved.png");
    ASSERT_TRUE(original.valid() && saved.valid());
    ASSERT_EQ(original->getTotalSizeInBytes(), saved->getTotalSizeInBytes());
    EXPECT_EQ(0, std::memcmp(original->data(), saved->data(), original->getTotalSizeInBytes()));

    const int box = quvtest::addModel(engine(), quvtest::quadAhead(1.0f, osg::Vec4(0, 0, 1, 1)), 0, -1);
    const int composer = engine().AddEffectComposer("fx/scene_composer.quvfx");
    const int effect = engine().AddEffect("Effect Tint {\nFloat Amount { value 1.0 }\nShader {\n"
                                          "BEGIN FinalColor\ngl_FragColor.rgb = vec3(1.0 - Amount, Amount, 0.0);\n"
                                          "END\n}\n}\n");
    ASSERT_NE(-1, composer);
    ASSERT_NE(-1, effect);
    engine().Node_ApplyEffectComposer(box, composer, "", 0);
    engine().Node_ApplyEffect(box, effect, "", 0);
    EXPECT_TRUE(sameColour(quvtest::kGreen, frameReading({kCentre})[0]));
    const float none = 0.0f;
    engine().Effect_SetProperty(effect, "Amount", &none, 1);
    EXPECT_TRUE(sameColour(quvtest::kRed, frameReading({kCentre})[0]));
    engine().Node_Remove(box, true);
    engine().EffectComposer_Remove(composer);
    engine().Effect_Remove(effect);
}

} // namespace

namespace {

template <class T>
int filled(const T& table)
{
    int count = 0;
    table.forEach([&count](int, auto*) { ++count; });
    return count;
}

// What a member reads from a file runs while other script threads may run;
// one of them may remove the texture or shader it is meant for meanwhile.
TEST_F(TextureFacade, AnObjectRemovedWhileItsFileIsReadIsNotFilled)
{
    std::ofstream("stage.glsl") << "void main() {}\n";
    const std::string png = quvtest::readFile("tex/a.png");
    struct Case
    {
        const char* name;
        std::function<int()> make;
        std::function<void(int)> remove;
        std::function<bool(int)> load;
    };
    auto texture = [] { return engine().AddBlankTexture(1, 0, 2, 2, 1); };
    auto removeTexture = [](int id) { engine().Tex_Remove(id, 0); };
    auto shader = [] { return engine().AddShader(0); };
    auto removeShader = [](int id) { engine().Shader_Remove(id); };
    const Case cases[] = {
        {"Tex_LoadFile", texture, removeTexture, [](int id) { return engine().Tex_LoadFile(id, "tex/a.png", 0, 0, 0); }},
        {"Tex_LoadBuffer", texture, removeTexture,
         [&](int id) {
             return engine().Tex_LoadBuffer(id, "a.png", png.data(), static_cast<unsigned>(png.size()), 0, 0, 0);
         }},
        {"Shader_LoadVertexFile", shader, removeShader,
         [](int id) { return engine().Shader_LoadVertexFile(id, "stage.glsl"); }},
        {"Shader_LoadFragmentFile", shader, removeShader,
         [](int id) { return engine().Shader_LoadFragmentFile(id, "stage.glsl"); }},
        {"Shader_LoadGeometryFile", shader, removeShader,
         [](int id) { return engine().Shader_LoadGeometryFile(id, "stage.glsl"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int id = c.make();
        ASSERT_NE(-1, id);
        osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
        others->atOpen = [&] { c.remove(id); };
        quvtest::IntrudingYield::Installed installed(others.get());
        EXPECT_FALSE(c.load(id));
        EXPECT_EQ(1, others->brackets);
    }
}

// A new texture or program joins its table only once the other script
// threads are held out again: they never see a table half changed.
TEST_F(TextureFacade, NewTexturesAndProgramsAreRegisteredAfterTheFileIsRead)
{
    std::ofstream("red.fp") << "!!ARBfp1.0\nMOV result.color, {1,0,0,1};\nEND\n";
    std::ofstream("pass.vp") << "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";
    const std::string png = quvtest::readFile("tex/a.png");
    struct Case
    {
        const char* name;
        std::function<int()> add;
        std::function<int()> count;
    };
    auto textures = [] { return filled(context().textures); };
    const Case cases[] = {
        {"AddTexture", [] { return engine().AddTexture("tex/a.png", 1, 0); }, textures},
        {"AddTextureFromBuffer",
         [&] { return engine().AddTextureFromBuffer("a.png", 1, png.data(), static_cast<unsigned>(png.size()), 0); },
         textures},
        {"AddFragmentProgram", [] { return engine().AddFragmentProgram("red.fp"); },
         [] { return filled(context().fragmentPrograms); }},
        {"AddVertexProgram", [] { return engine().AddVertexProgram("pass.vp"); },
         [] { return filled(context().vertexPrograms); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
        std::vector<int> seen;
        others->atOpen = [&] { seen.push_back(c.count()); };
        others->atClose = [&] { seen.push_back(c.count()); };
        const int before = c.count();
        int id = -1;
        {
            quvtest::IntrudingYield::Installed installed(others.get());
            id = c.add();
        }
        EXPECT_NE(-1, id);
        EXPECT_EQ(std::vector<int>({before, before}), seen);
        EXPECT_EQ(before + 1, c.count());
    }
}

// The image is copied before the other script threads are let in for the
// writing: a change one of them makes meanwhile is not in the file.
TEST_F(TextureFacade, ASavedTextureIsWrittenAsItWasWhenTheSaveBegan)
{
    const int id = fourColourTexture();
    ASSERT_NE(-1, id);
    const unsigned char black[12] = {};
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    others->atOpen = [&] {
        engine().Tex_SetImageData(id, 0, 2, 2, 1, reinterpret_cast<const char*>(black), 12, 0);
    };
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        ASSERT_TRUE(engine().Tex_Save(id, 0, "saved.png", 0));
    }
    EXPECT_EQ(1, others->brackets);
    osg::ref_ptr<osg::Image> saved = osgDB::readImageFile("saved.png");
    ASSERT_TRUE(saved && saved->s() == 2 && saved->t() == 2);
    EXPECT_EQ(0, std::memcmp(kFourColours, saved->data(), 12));
    engine().Tex_Remove(id, 0);
}

// Members that wait for nothing change the texture with every other script
// thread held out.
TEST_F(TextureFacade, ImageDataHintsAndSavesToMemoryLetNoScriptThreadIn)
{
    const int id = fourColourTexture();
    ASSERT_NE(-1, id);
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    others->atOpen = [&] { engine().Tex_Remove(id, 0); };
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        EXPECT_TRUE(engine().Tex_SetImageData(id, 0, 2, 2, 1, reinterpret_cast<const char*>(kFourColours), 12, 0));
        engine().Tex_Hint(id, 0, 0x100);
        std::ostringstream bytes;
        EXPECT_TRUE(engine().Tex_SaveToBuffer(id, 0, "<raw>", bytes, 0, -1));
        EXPECT_EQ(12u, bytes.str().size());
    }
    EXPECT_EQ(0, others->brackets);
    EXPECT_TRUE(context().textures.valid(id));
    engine().Tex_Remove(id, 0);
}

} // namespace
