#include "tests/support/FixtureCharacter.h"

#include <fstream>
#include <sstream>

namespace quvtest {

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
}

const char* const kSkeleton = R"(<SKELETON VERSION="1100" NUMBONES="3">
  <BONE ID="0" NAME="root" NUMCHILDS="1">
    <TRANSLATION>0 0 0</TRANSLATION><ROTATION>0 0 0 1</ROTATION>
    <LOCALTRANSLATION>0 0 0</LOCALTRANSLATION><LOCALROTATION>0 0 0 1</LOCALROTATION>
    <PARENTID>-1</PARENTID><CHILDID>1</CHILDID>
  </BONE>
  <BONE ID="1" NAME="spine" NUMCHILDS="1">
    <TRANSLATION>0 1 0</TRANSLATION><ROTATION>0 0 0 1</ROTATION>
    <LOCALTRANSLATION>0 -1 0</LOCALTRANSLATION><LOCALROTATION>0 0 0 1</LOCALROTATION>
    <PARENTID>0</PARENTID><CHILDID>2</CHILDID>
  </BONE>
  <BONE ID="2" NAME="head" NUMCHILDS="0">
    <TRANSLATION>0 1 0</TRANSLATION><ROTATION>0 0 0 1</ROTATION>
    <LOCALTRANSLATION>0 -2 0</LOCALTRANSLATION><LOCALROTATION>0 0 0 1</LOCALROTATION>
    <PARENTID>1</PARENTID>
  </BONE>
</SKELETON>
)";

// The quad as three rows of two vertices, row r at height r (the top row at
// `top`) and bound to bone r.
std::string mesh(float top)
{
    std::ostringstream out;
    out << "<MESH VERSION=\"1100\" NUMSUBMESH=\"1\">\n"
        << "  <SUBMESH NUMVERTICES=\"6\" NUMFACES=\"4\" MATERIAL=\"0\" NUMLODSTEPS=\"0\" NUMSPRINGS=\"0\" "
           "NUMTEXCOORDS=\"1\">\n";
    for (int v = 0; v < 6; ++v)
    {
        const int row = v / 2;
        const float x = (v % 2 == 0) ? -0.5f : 0.5f;
        const float y = row == 2 ? top : static_cast<float>(row);
        out << "    <VERTEX ID=\"" << v << "\" NUMINFLUENCES=\"1\">\n"
            << "      <POS>" << x << " " << y << " 0</POS>\n"
            << "      <NORM>0 0 1</NORM>\n"
            << "      <TEXCOORD>" << (v % 2) << " " << row * 0.5f << "</TEXCOORD>\n"
            << "      <INFLUENCE ID=\"" << row << "\">1</INFLUENCE>\n"
            << "    </VERTEX>\n";
    }
    out << "    <FACE VERTEXID=\"0 1 3\" />\n    <FACE VERTEXID=\"0 3 2\" />\n"
        << "    <FACE VERTEXID=\"2 3 5\" />\n    <FACE VERTEXID=\"2 5 4\" />\n"
        << "  </SUBMESH>\n</MESH>\n";
    return out.str();
}

// An animation of one bone: keys at 0, half the duration and the end,
// turning by the quaternion at the middle key.
std::string animation(float duration, int bone, float translationY, const char* middleRotation)
{
    std::ostringstream out;
    out << "<ANIMATION VERSION=\"1100\" DURATION=\"" << duration << "\" NUMTRACKS=\"1\">\n"
        << "  <TRACK BONEID=\"" << bone << "\" NUMKEYFRAMES=\"3\">\n";
    const float times[3] = {0.0f, duration / 2.0f, duration};
    for (int k = 0; k < 3; ++k)
        out << "    <KEYFRAME TIME=\"" << times[k] << "\">\n"
            << "      <TRANSLATION>0 " << translationY << " 0</TRANSLATION>\n"
            << "      <ROTATION>" << (k == 1 ? middleRotation : "0 0 0 1") << "</ROTATION>\n"
            << "    </KEYFRAME>\n";
    out << "  </TRACK>\n</ANIMATION>\n";
    return out.str();
}

const char* const kMaterial = R"(<MATERIAL VERSION="1100" NUMMAPS="0">
  <AMBIENT>0 255 0 255</AMBIENT>
  <DIFFUSE>0 255 0 255</DIFFUSE>
  <SPECULAR>0 0 0 255</SPECULAR>
  <SHININESS>0</SHININESS>
</MATERIAL>
)";

} // namespace

std::string writeFixtureCharacter(const std::string& folder, const std::string& fileName,
                                  const std::string& moreConfiguration)
{
    writeFile(folder + "/skeleton.xsf", kSkeleton);
    writeFile(folder + "/body.xmf", mesh(2.0f));
    writeFile(folder + "/body_grow.xmf", mesh(3.0f));
    writeFile(folder + "/walk.xaf", animation(1.0f, 1, 1.0f, "0 0.3826834 0 0.9238795"));
    writeFile(folder + "/wave.xaf", animation(0.5f, 2, 1.0f, "0 0 0.3826834 0.9238795"));
    writeFile(folder + "/skin.xrf", kMaterial);
    const std::string path = folder + "/" + fileName;
    writeFile(path, "# the test character\n"
                    "skeleton = skeleton.xsf\n"
                    "mesh = body.xmf\n"
                    "animation = walk.xaf\n"
                    "animation = wave.xaf\n"
                    "material = skin.xrf\n"
                    "morph = grow body body_grow.xmf\n"
                    "height = 2\n" +
                        moreConfiguration);
    return path;
}

} // namespace quvtest
