// Shaders and uniforms without a graphics context: typed element access,
// renaming, the link channels and their cluster records, attribute bindings,
// code and files of the stages, attached uniforms and removal from state sets.

#include "core/QuvGlobalState.h"
#include "effects/textures/QuvShader.h"
#include "effects/textures/QuvUniform.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/RecordingClusterHandler.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <osg/Quat>
#include <osg/StateSet>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

osg::ref_ptr<QuvUniform> uniform(int type, int count = 1, const char* name = "u")
{
    return new QuvUniform(name, type, count);
}

TEST(Uniforms, TypedAccessKeepsToItsFamilyAndArray)
{
    struct Case
    {
        int type;
        int count;
        int index;
        bool boolSet, intSet, floatSet;
        int boolRead, intRead, floatRead;
    };
    const Case cases[] = {
        {1, 1, 0, true, false, false, 1, 0, 0},
        {4, 2, 1, true, false, false, 4, 0, 0},
        {7, 1, 0, false, true, false, 0, 3, 0},
        {9, 1, 0, false, false, true, 0, 0, 1},
        {11, 3, 2, false, false, true, 0, 0, 3},
        {13, 1, 0, false, false, true, 0, 0, 4},
        {14, 1, 0, false, false, true, 0, 0, 9},
        {15, 2, 1, false, false, true, 0, 0, 16},
        {16, 1, 0, false, false, false, 0, 0, 0}, // undefined type
        {11, 3, 5, false, false, false, 0, 0, 0}, // element 5 of three
        {5, 3, -1, false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.index);
        osg::ref_ptr<QuvUniform> u = uniform(c.type, c.count);
        const bool bools[4] = {true, false, true, true};
        const int ints[4] = {1, 2, 3, 4};
        float floats[16];
        for (int i = 0; i < 16; ++i)
            floats[i] = static_cast<float>(i + 1);
        EXPECT_EQ(c.boolSet, u->setBoolElement(c.index, bools));
        EXPECT_EQ(c.intSet, u->setIntElement(c.index, ints));
        EXPECT_EQ(c.floatSet, u->setFloatElement(c.index, floats));

        bool boolOut[4] = {false, true, false, false};
        int intOut[4] = {-7, -7, -7, -7};
        float floatOut[16];
        std::fill(floatOut, floatOut + 16, -7.0f);
        EXPECT_EQ(c.boolRead, u->getBoolElement(c.index, boolOut));
        EXPECT_EQ(c.intRead, u->getIntElement(c.index, intOut));
        EXPECT_EQ(c.floatRead, u->getFloatElement(c.index, floatOut));
        if (c.boolRead)
            EXPECT_EQ(std::vector<bool>(bools, bools + c.boolRead), std::vector<bool>(boolOut, boolOut + c.boolRead));
        else
            EXPECT_TRUE(boolOut[1]) << "out untouched";
        if (c.intRead)
            EXPECT_EQ(std::vector<int>(ints, ints + c.intRead), std::vector<int>(intOut, intOut + c.intRead));
        else
            EXPECT_EQ(-7, intOut[0]);
        if (c.floatRead)
            EXPECT_EQ(std::vector<float>(floats, floats + c.floatRead),
                      std::vector<float>(floatOut, floatOut + c.floatRead));
        else
            EXPECT_EQ(-7.0f, floatOut[0]);
    }
    EXPECT_EQ(osg::Uniform::UNDEFINED, QuvUniform::uniformTypeToGL(16));
    for (int code = 1; code <= 15; ++code)
        EXPECT_EQ(code, QuvUniform::uniformTypeFromGL(QuvUniform::uniformTypeToGL(code)));
    EXPECT_EQ(-1, QuvUniform::uniformTypeFromGL(osg::Uniform::SAMPLER_2D));
}

TEST(Uniforms, RenamingSharesTheValueArray)
{
    osg::ref_ptr<QuvUniform> u = uniform(12, 2, "colour");
    osg::ref_ptr<osg::Uniform> before = u->getUniform();
    u->setName("colour");
    EXPECT_EQ(before.get(), u->getUniform());
    u->setName("tint");
    EXPECT_NE(before.get(), u->getUniform());
    EXPECT_EQ("tint", u->getUniform()->getName());
    EXPECT_EQ(2u, u->getUniform()->getNumElements());
    EXPECT_EQ(before->getFloatArray(), u->getUniform()->getFloatArray());
    EXPECT_EQ("colour", before->getName());
}

TEST(Uniforms, LinkChannelsInTheEngineFrame)
{
    EXPECT_EQ(6, uniform(12)->getLinkableType());
    EXPECT_EQ(1, uniform(11)->getSourceType());
    EXPECT_EQ(1, uniform(12)->getDestType());
    EXPECT_EQ(7, uniform(15)->getSourceType());
    EXPECT_EQ(0, uniform(9)->getSourceType());

    osg::ref_ptr<QuvUniform> vec4 = uniform(12);
    vec4->setPosition(1, 2, 3, 0);
    float stored[4];
    ASSERT_EQ(4, vec4->getFloatElement(0, stored));
    EXPECT_EQ((std::vector<float>{1, 2, -3, 1}), std::vector<float>(stored, stored + 4));
    float position[3];
    ASSERT_TRUE(vec4->getPosition(position, 0));
    EXPECT_EQ((std::vector<float>{1, 2, 3}), std::vector<float>(position, position + 3));
    float unused[4];
    EXPECT_FALSE(vec4->getOrientation(unused, 0));
    EXPECT_FALSE(uniform(12, 2)->getPosition(position, 0)) << "an array is not a position";

    osg::ref_ptr<QuvUniform> mat4 = uniform(15, 2);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mat4->setFloatElement(1, identity);
    const osg::Quat turn(0.3, osg::Vec3(0.2, 0.9, -0.4));
    mat4->setOrientation(float(turn.x()), float(turn.y()), float(turn.z()), float(turn.w()), 1);
    mat4->setPosition(4, 5, 6, 1);
    mat4->setScale(2, 2, 2, 1);
    float orientation[4];
    ASSERT_TRUE(mat4->getOrientation(orientation, 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(turn[i], orientation[i], 1e-5) << i;
    ASSERT_TRUE(mat4->getPosition(position, 1));
    EXPECT_NEAR(6.0f, position[2], 1e-5);
    float scale[3];
    ASSERT_TRUE(mat4->getScale(scale, 1));
    EXPECT_NEAR(2.0f, scale[0], 1e-5);
    EXPECT_FALSE(mat4->getPosition(position, 2)) << "no element 2";
}

TEST(Uniforms, ClusterRecordsAndApplyLocally)
{
    QuvGlobalState& global = QuvGlobalState::get();
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    global.clusterHandler = cluster;
    osg::ref_ptr<QuvUniform> vec4 = uniform(12);
    vec4->SetID(5);
    vec4->setPosition(1, 2, 3, 4);
    vec4->setOrientation(0, 0, 0, 1, 0); // not a channel of a vector
    global.applyLocally = false;
    vec4->setPosition(7, 8, 9, 0);
    global.applyLocally = true;
    global.clusterHandler = nullptr;

    ASSERT_EQ(2u, cluster->inputs.size());
    const QuvClusterTransformRecord& first = cluster->inputs[0];
    EXPECT_EQ(3, first.kind);
    EXPECT_EQ(5, first.id);
    EXPECT_EQ(0, first.component);
    EXPECT_EQ(4, first.mode);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), std::vector<float>(first.values, first.values + 3));
    float position[3];
    ASSERT_TRUE(vec4->getPosition(position, 0));
    EXPECT_EQ((std::vector<float>{1, 2, 3}), std::vector<float>(position, position + 3)) << "the value stays";
}

TEST(Shaders, TangentBindingsAndAttributes)
{
    osg::ref_ptr<QuvShader> shader = new QuvShader(3);
    const osg::Program::AttribBindingList& bindings = shader->getProgram()->getAttribBindingList();
    ASSERT_EQ(1u, bindings.count("Tangent"));
    EXPECT_EQ(6u, bindings.at("Tangent"));
    EXPECT_EQ(7u, bindings.at("Binormal"));
    EXPECT_EQ(7, shader->getAttributeIndex(2));
    shader->setAttribute("Tangent", -1);
    EXPECT_EQ(0u, shader->getProgram()->getAttribBindingList().count("Tangent"));
    shader->setAttribute("Extra", 9);
    EXPECT_EQ(9u, shader->getProgram()->getAttribBindingList().at("Extra"));

    osg::ref_ptr<QuvShader> plain = new QuvShader(0);
    EXPECT_EQ(-1, plain->getAttributeIndex(1));
    EXPECT_EQ(-1, plain->getAttributeIndex(2));
    EXPECT_TRUE(plain->getProgram()->getAttribBindingList().empty());
}

TEST(Shaders, CodeAndFilesOfTheStages)
{
    quvtest::TempDir folder;
    osg::ref_ptr<QuvShader> shader = new QuvShader(0);
    EXPECT_TRUE(shader->setVertexCode("void main() {}"));
    osg::Shader* vertex = shader->getVertexShader();
    ASSERT_NE(nullptr, vertex);
    EXPECT_EQ(osg::Shader::VERTEX, vertex->getType());
    EXPECT_TRUE(shader->setVertexCode("void main() { gl_Position = ftransform(); }"));
    EXPECT_EQ(vertex, shader->getVertexShader());
    EXPECT_EQ(1u, shader->getProgram()->getNumShaders());

    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_FALSE(shader->loadVertexFile("nope.vert"));
    EXPECT_FALSE(shader->loadGeometryFile("nope.geom"));
    EXPECT_EQ((Lines{"** ERROR: Could not find vertex shader: nope.vert",
                     "** ERROR: Could not find geometry shader: nope.geom"}),
              log.lines());
    EXPECT_EQ("void main() { gl_Position = ftransform(); }", vertex->getShaderSource());
    EXPECT_EQ(nullptr, shader->getGeometryShader());

    const std::string bytes = "void main()\r\n{ gl_FragColor = vec4(1.0); }\r\n";
    const std::string file = folder.write("red.frag", bytes);
    ASSERT_TRUE(shader->loadFragmentFile(file.c_str()));
    ASSERT_NE(nullptr, shader->getFragmentShader());
    EXPECT_EQ(bytes, shader->getFragmentShader()->getShaderSource()) << "bytes unchanged";
    EXPECT_EQ(2u, shader->getProgram()->getNumShaders());
}

TEST(Shaders, AttachedUniformsTravelWithTheProgramUntilUnapplied)
{
    osg::ref_ptr<QuvShader> shader = new QuvShader(0);
    osg::ref_ptr<QuvUniform> colour = uniform(12, 1, "c");
    osg::ref_ptr<QuvUniform> other = uniform(9, 1, "f");
    shader->addUniform(colour.get());
    shader->addUniform(colour.get());
    shader->addUniform(other.get());
    shader->removeUniform(other.get());
    std::vector<osg::ref_ptr<osg::StateSet>> sets{new osg::StateSet, new osg::StateSet};
    for (auto& set : sets)
        QuvShader::apply(shader.get(), set.get(), osg::StateAttribute::ON);
    EXPECT_EQ(colour->getUniform(), sets[0]->getUniform("c"));
    EXPECT_EQ(nullptr, sets[0]->getUniform("f"));

    shader->unapplyAll();
    for (auto& set : sets)
    {
        EXPECT_EQ(nullptr, set->getAttribute(osg::StateAttribute::PROGRAM));
        EXPECT_EQ(nullptr, set->getUniform("c"));
    }

    sets[0]->addUniform(colour->getUniform());
    sets[1]->addUniform(colour->getUniform());
    colour->unapply();
    EXPECT_EQ(nullptr, sets[0]->getUniform("c"));
    EXPECT_EQ(nullptr, sets[1]->getUniform("c"));
}

} // namespace
