// The observer script's text, line by line: the figure of each kind of
// machine, the colours, the masks that hide a machine's own figure, and the
// list that hands the figures' ids back.

#include "cluster/ClusterObserverScript.h"
#include "cluster/QuvSharedBlockRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Machine = ClusterObserverScript::Machine;

Machine machine(std::uint64_t mask, std::uint32_t flags, std::uint32_t representation, std::uint32_t colour)
{
    Machine m;
    m.mask = mask;
    m.flags = flags;
    m.info.representation = representation;
    m.info.colour = colour;
    return m;
}

const std::uint32_t SHOW = QuvSharedBlockRecord::FLAG_SHOW_REPRESENTATION;
const std::uint32_t ROOT_VISIBLE = QuvSharedBlockRecord::FLAG_OBSERVER_ROOT_VISIBLE;

TEST(ClusterObserverScript, ColoursAreTheBytesOverTwoHundredFiftyFiveWithFourDecimals)
{
    EXPECT_EQ("( 1.0000 , 0.5020 , 0.2000 )", ClusterObserverScript::colourText(0x3380FF));
    EXPECT_EQ("( 0.0000 , 0.0000 , 0.0000 )", ClusterObserverScript::colourText(0xFF000000));
    EXPECT_EQ("( 0.0039 , 1.0000 , 0.9961 )", ClusterObserverScript::colourText(0xFEFF01));
}

TEST(ClusterObserverScript, EachFlagAndRepresentationGivesItsLines)
{
    const ClusterObserverScript::Frustum frustum; // 10, 1.3, 5
    const std::string hideFigure = "client_root = quv.addGroup(parent=root)\n"
                                   "with quv.cluster.MaskedContext(4):\n"
                                   "    client_root.visible(0)\n";
    const std::string hideRoot = "with quv.cluster.MaskedContext(4):\n"
                                 "    root.visible(0)\n";
    const std::string avatar = "import torvo\n"
                               "avatar = torvo.Torvo()\n"
                               "avatar.setParent(client_root)\n"
                               "avatar.setTracker(client_root, isParent=True)\n"
                               "avatar.setBodyColor(( 1.0000 , 0.5020 , 0.2000 ))\n"
                               "avatar.setShadeColor([0.62 * v for v in ( 1.0000 , 0.5020 , 0.2000 )])\n";
    const std::string frustumLines =
        "import quvshape\n"
        "avatar = quvshape.addFrustum(quv.Matrix.perspective(10,1.3,0.1,5).getFrustum(), beginNear=False, "
        "color=( 1.0000 , 0.5020 , 0.2000 ), parent=client_root)\n";
    struct Case
    {
        std::uint32_t flags;
        std::uint32_t representation;
        std::string expected;
    };
    const Case cases[] = {
        {0, 3, hideFigure + hideRoot},
        {ROOT_VISIBLE, 3, hideFigure},
        {SHOW, 1, hideFigure + avatar + hideRoot},
        {SHOW, 2, hideFigure + frustumLines + hideRoot},
        {SHOW | ROOT_VISIBLE, 3, hideFigure + avatar + frustumLines + "avatar.setPosition([0.0, 0.15, 0.0])\n"},
        {SHOW, 0, hideFigure + hideRoot},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ClusterObserverScript::figureBlock(machine(4, c.flags, c.representation, 0x3380FF), frustum))
            << std::hex << c.flags << " " << c.representation;
}

TEST(ClusterObserverScript, TheFrustumTakesItsOptionsAsPlainNumbers)
{
    ClusterObserverScript::Frustum frustum;
    frustum.fov = 45.5f;
    frustum.ratio = 1.0f;
    frustum.far = 0.25f;
    const std::string text = ClusterObserverScript::figureBlock(machine(2, SHOW | ROOT_VISIBLE, 2, 0), frustum);
    EXPECT_NE(std::string::npos, text.find("quv.Matrix.perspective(45.5,1,0.1,0.25).getFrustum()")) << text;
}

TEST(ClusterObserverScript, TheWholeTextListsTheRootTheMasterAndEveryClient)
{
    const Machine master = machine(0x5, ROOT_VISIBLE, 1, 0xFFFFFF);
    Machine plain = machine(0x2, 0, 1, 0);
    plain.observer = false;
    const Machine observer = machine(0x8, ROOT_VISIBLE, 1, 0);
    const std::string text = ClusterObserverScript::build(master, {plain, observer}, ClusterObserverScript::Frustum());
    EXPECT_EQ("# coding: utf-8\n"
              "import quv\n"
              "nodes = []\n"
              "root = quv.addGroup()\n"
              "nodes.append(root.id)\n"
              "client_root = quv.addGroup(parent=root)\n"
              "with quv.cluster.MaskedContext(5):\n"
              "    client_root.visible(0)\n"
              "nodes.append(client_root.id)\n"
              "nodes.append(-1)\n"
              "client_root = quv.addGroup(parent=root)\n"
              "with quv.cluster.MaskedContext(8):\n"
              "    client_root.visible(0)\n"
              "nodes.append(client_root.id)\n"
              "root.disable([quv.PICKING,quv.INTERSECTION,quv.SHADOW_CASTING])\n",
              text);
}

TEST(ClusterObserverScript, MasksAboveThirtyTwoBitsAreWrittenWhole)
{
    const std::string text = ClusterObserverScript::figureBlock(machine(std::uint64_t(1) << 63, ROOT_VISIBLE, 0, 0),
                                                                ClusterObserverScript::Frustum());
    EXPECT_NE(std::string::npos, text.find("MaskedContext(9223372036854775808):")) << text;
}

} // namespace
