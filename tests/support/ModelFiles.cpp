#include "tests/support/ModelFiles.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Program>
#include <osg/TexEnv>
#include <osg/Texture2D>
#include <osgDB/WriteFile>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quvtest {

namespace {

// The square every model shows: in front of a view at the origin looking
// along -z, two triangles over four shared corners, facing the view.
const float kCorners[4][3] = {{-1.0f, 0.82f, -5.0f}, {1.0f, 0.82f, -5.0f}, {1.0f, 2.82f, -5.0f}, {-1.0f, 2.82f, -5.0f}};
const int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string obj()
{
    std::ostringstream out;
    for (const auto& corner : kCorners)
        out << "v " << corner[0] << ' ' << corner[1] << ' ' << corner[2] << '\n';
    out << "vn 0 0 1\n";
    for (const auto& triangle : kTriangles)
        out << "f " << triangle[0] + 1 << "//1 " << triangle[1] + 1 << "//1 " << triangle[2] + 1 << "//1\n";
    return out.str();
}

std::string ply()
{
    std::ostringstream out;
    out << "ply\nformat ascii 1.0\nelement vertex 4\n"
           "property float x\nproperty float y\nproperty float z\n"
           "property float nx\nproperty float ny\nproperty float nz\n"
           "element face 2\nproperty list uchar int vertex_indices\nend_header\n";
    for (const auto& corner : kCorners)
        out << corner[0] << ' ' << corner[1] << ' ' << corner[2] << " 0 0 1\n";
    for (const auto& triangle : kTriangles)
        out << "3 " << triangle[0] << ' ' << triangle[1] << ' ' << triangle[2] << '\n';
    return out.str();
}

std::string stl()
{
    std::ostringstream out;
    out << "solid square\n";
    for (const auto& triangle : kTriangles)
    {
        out << "facet normal 0 0 1\nouter loop\n";
        for (int index : triangle)
            out << "vertex " << kCorners[index][0] << ' ' << kCorners[index][1] << ' ' << kCorners[index][2] << '\n';
        out << "endloop\nendfacet\n";
    }
    out << "endsolid square\n";
    return out.str();
}

// ---- .3ds: nested chunks of a 16-bit id and a 32-bit length (header included)

void put16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putFloat(std::string& out, float value)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value, "32-bit floats");
    std::memcpy(&bits, &value, sizeof bits);
    put32(out, bits);
}

std::string chunk(std::uint16_t id, const std::string& body)
{
    std::string out;
    put16(out, id);
    put32(out, static_cast<std::uint32_t>(body.size() + 6));
    return out + body;
}

std::string threeDS()
{
    std::string vertices;
    put16(vertices, 4);
    for (const auto& corner : kCorners)
        for (float value : corner)
            putFloat(vertices, value);
    std::string faces;
    put16(faces, 2);
    for (const auto& triangle : kTriangles)
    {
        for (int index : triangle)
            put16(faces, static_cast<std::uint16_t>(index));
        put16(faces, 0);
    }
    std::string version;
    put32(version, 3);
    const std::string mesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, faces));
    const std::string object = chunk(0x4000, std::string("square", 7) + mesh);
    return chunk(0x4D4D, chunk(0x0002, version) + chunk(0x3D3D, chunk(0x3D3E, version) + object));
}

// ---- Textured quads -------------------------------------------------------------

// A 2 x 2 binary PPM of one colour.
std::string ppm(unsigned char r, unsigned char g, unsigned char b)
{
    std::string out = "P6\n2 2\n255\n";
    for (int i = 0; i < 4; ++i)
        out += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    return out;
}

osg::Geometry* texturedSquare()
{
    auto* vertices = new osg::Vec3Array;
    auto* coordinates = new osg::Vec2Array;
    const osg::Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        vertices->push_back(osg::Vec3(kCorners[i][0], kCorners[i][1], kCorners[i][2]));
        coordinates->push_back(corners[i]);
    }
    auto* normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(0, 0, 1));
    auto* indices = new osg::DrawElementsUShort(GL_TRIANGLES);
    for (const auto& triangle : kTriangles)
        for (int index : triangle)
            indices->push_back(static_cast<unsigned short>(index));
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->setNormalArray(normals, osg::Array::BIND_OVERALL);
    geometry->setTexCoordArray(0, coordinates);
    geometry->addPrimitiveSet(indices);
    return geometry;
}

osg::Program* textureProgram()
{
    auto* program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, "void main()\n"
                                                            "{\n"
                                                            "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                                            "    gl_Position = ftransform();\n"
                                                            "}\n"));
    program->addShader(new osg::Shader(osg::Shader::FRAGMENT, "uniform sampler2D image;\n"
                                                              "void main()\n"
                                                              "{\n"
                                                              "    gl_FragColor = texture2D(image, gl_TexCoord[0].st);\n"
                                                              "}\n"));
    return program;
}

// Quad `number` (1..3) with its image file; false when it cannot be written.
bool writeQuad(const std::string& folder, int number, const std::string& name)
{
    const std::string imageName = "quad" + std::to_string(number) + ".ppm";
    writeText(folder + "/" + imageName, ppm(number == 1 ? 255 : 0, number == 2 ? 255 : 0, number == 3 ? 255 : 0));
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGB, GL_UNSIGNED_BYTE);
    image->setFileName(imageName);
    osg::Geometry* geometry = texturedSquare();
    osg::StateSet* state = geometry->getOrCreateStateSet();
    state->setTextureAttributeAndModes(0, new osg::Texture2D(image.get()));
    const osg::TexEnv::Mode modes[3] = {osg::TexEnv::MODULATE, osg::TexEnv::REPLACE, osg::TexEnv::DECAL};
    state->setTextureAttribute(0, new osg::TexEnv(modes[number - 1]));
    if (number == 2)
        state->setAttributeAndModes(textureProgram());
    if (number == 3)
    {
        geometry->setUseVertexBufferObjects(false);
        geometry->setUseDisplayList(true);
    }
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry);
    return osgDB::writeNodeFile(*geode, folder + "/" + name);
}

} // namespace

std::vector<std::string> writeModelFiles(const std::string& folder)
{
    writeText(folder + "/square.obj", obj());
    writeText(folder + "/square.ply", ply());
    writeText(folder + "/square.stl", stl());
    writeText(folder + "/square.3ds", threeDS());
    std::vector<std::string> names = {"square.obj", "square.ply", "square.stl", "square.3ds"};
    for (int number = 1; number <= 3; ++number)
    {
        const std::string name = "quad" + std::to_string(number) + ".osgt";
        if (!writeQuad(folder, number, name))
            return {};
        names.push_back(name);
    }
    return names;
}

} // namespace quvtest
