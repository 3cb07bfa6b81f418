// QuvNode::SetBumpMap: a complete fixed-function bump-mapping set-up on one
// named sub-node. An ARB vertex program writes the light vector in each
// vertex's tangent space as the primary colour; texture unit 0 dots it with
// the normal map (DOT3), and unit 1 modulates the node's base texture by the
// result.

#include "scene/QuvNode.h"

#include "effects/textures/QuvTexture.h"
#include "scene/BaseVisitor.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/TangentGeneration.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Notify>
#include <osg/TexEnv>
#include <osg/TexEnvCombine>
#include <osg/VertexProgram>

#include <string>

namespace {

// The fixed pipeline guarantees eight lights; the engine numbers its lights 0 to 7.
constexpr int kLightCount = 8;
constexpr int kTangentIndex = 6;
constexpr int kBinormalIndex = 7;
constexpr int kNormalIndex = 15;

// Gives every geometry below the node tangents, binormals and normals from
// texture unit 0 at the program's attribute indices.
class TsgVisitor : public quvosg::BaseVisitor
{
public:
    TsgVisitor() : BaseVisitor(TRAVERSE_ALL_CHILDREN) {}

    using BaseVisitor::apply;
    void apply(osg::Geode& geode) override
    {
        for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
            if (osg::Geometry* geometry = geode.getDrawable(i) ? geode.getDrawable(i)->asGeometry() : nullptr)
                generateTangentSpace(*geometry, 0, kTangentIndex, kBinormalIndex, kNormalIndex);
        traverse(geode);
    }
};

std::string bumpProgram(int light)
{
    const std::string l = std::to_string(light);
    return "!!ARBvp1.0\nOPTION ARB_position_invariant;PARAM c0 = { 0.5, 1, 0, 0 };TEMP R0, R1, R2;"
           "ATTRIB v5 = vertex.attrib[15];ATTRIB v4 = vertex.attrib[7];ATTRIB v3 = vertex.attrib[6];"
           "ATTRIB v24 = vertex.texcoord[0];ATTRIB v25 = vertex.texcoord[1];ATTRIB v18 = vertex.normal;"
           "ATTRIB v16 = vertex.position;PARAM s259[4] = { state.matrix.mvp };PARAM s18 = state.light[" +
           l +
           "].position;PARAM s223[4] = { state.matrix.modelview[0] };    MOV result.texcoord[1].xy, v25;"
           "    MOV result.texcoord[0].xy, v24;    DP3 R0.y, s223[0].xyzx, v3.xyzx;"
           "    DP3 R0.z, s223[1].xyzx, v3.xyzx;    DP3 R0.w, s223[2].xyzx, v3.xyzx;"
           "    DP3 R0.x, s18.xyzx, s18.xyzx;    RSQ R0.x, R0.x;    MUL R2.xyz, R0.x, s18.xyzx;"
           "    DP3 R1.x, R0.yzwy, R2.xyzx;    DP3 R0.x, s223[0].xyzx, v4.xyzx;"
           "    DP3 R0.y, s223[1].xyzx, v4.xyzx;    DP3 R0.z, s223[2].xyzx, v4.xyzx;"
           "    DP3 R1.y, R0.xyzx, R2.xyzx;    MUL R1.y, R1.y, -1;    DP3 R0.x, s223[0].xyzx, v5.xyzx;"
           "    DP3 R0.y, s223[1].xyzx, v5.xyzx;    DP3 R0.z, s223[2].xyzx, v5.xyzx;"
           "    DP3 R1.z, R0.xyzx, R2.xyzx;    DP3 R0.x, R1, R1;    RSQ R0.x, R0.x;    MUL R1, R0.x, R1;"
           "    MAD result.color.front.primary.xyz, c0.x, R1.xyzx, c0.x;"
           "    MOV result.color.front.primary.w, c0.y;END\n";
}

void setUpBumpState(osg::StateSet& stateSet, osg::Texture* normalMap, int light)
{
    const int value = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    auto* program = new osg::VertexProgram;
    program->setVertexProgram(bumpProgram(light));
    stateSet.setAttributeAndModes(program, value);
    stateSet.setTextureAttributeAndModes(0, normalMap, value);
    auto* dot3 = new osg::TexEnvCombine;
    dot3->setCombine_RGB(osg::TexEnvCombine::DOT3_RGB);
    dot3->setSource0_RGB(osg::TexEnvCombine::PRIMARY_COLOR);
    dot3->setSource1_RGB(osg::TexEnvCombine::TEXTURE);
    stateSet.setTextureAttributeAndModes(0, dot3, value);
    stateSet.setTextureAttributeAndModes(1, new osg::TexEnv(osg::TexEnv::MODULATE), value);
}

} // namespace

// The name is matched exactly and only its first node is set up; the third
// argument plays no part. A light outside 0 to 7 would give a program that
// fails to load without a word: it is refused with an error instead.
void QuvNode::SetBumpMap(QuvTexture* texture, const char* name, int, int light)
{
    const std::string subNode = name ? name : "";
    osg::Node* node = findNamedNode(_model.get(), subNode);
    if (!node)
    {
        osg::notify(osg::WARN) << "** WARNING: Could not find subchild with name: '" << subNode << "'" << std::endl;
        return;
    }
    if (light < 0 || light >= kLightCount)
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid light number (" << light << ") for bump map" << std::endl;
        return;
    }
    TsgVisitor tangents;
    node->accept(tangents);
    setUpBumpState(*node->getOrCreateStateSet(), texture ? texture->GetTexture() : nullptr, light);
}
