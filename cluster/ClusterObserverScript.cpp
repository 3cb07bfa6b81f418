#include "cluster/ClusterObserverScript.h"

#include "cluster/QuvSharedBlockRecord.h"

#include <cstdio>
#include <sstream>

namespace {

std::string decimal(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string maskedHide(const std::string& mask, const char* node)
{
    return "with quv.cluster.MaskedContext(" + mask + "):\n    " + node + ".visible(0)\n";
}

} // namespace

std::string ClusterObserverScript::colourText(std::uint32_t colour)
{
    char channels[3][32];
    for (int i = 0; i < 3; ++i)
        std::snprintf(channels[i], sizeof channels[i], "%.4lf", ((colour >> (8 * i)) & 0xFF) / 255.0);
    return std::string("( ") + channels[0] + " , " + channels[1] + " , " + channels[2] + " )";
}

std::string ClusterObserverScript::figureBlock(const Machine& machine, const Frustum& frustum)
{
    const std::string mask = std::to_string(machine.mask);
    std::string text = "client_root = quv.addGroup(parent=root)\n" + maskedHide(mask, "client_root");
    if (machine.flags & QuvSharedBlockRecord::FLAG_SHOW_REPRESENTATION)
    {
        const std::string colour = colourText(machine.info.colour);
        const bool avatar = (machine.info.representation & QuvClusterClientInfo::REPRESENTATION_AVATAR) != 0;
        if (avatar)
            text += "import torvo\n"
                    "avatar = torvo.Torvo()\n"
                    "avatar.setParent(client_root)\n"
                    "avatar.setTracker(client_root, isParent=True)\n"
                    "avatar.setBodyColor(" + colour + ")\n"
                    "avatar.setShadeColor([0.62 * v for v in " + colour + "])\n";
        if (machine.info.representation & QuvClusterClientInfo::REPRESENTATION_FRUSTUM)
        {
            text += "import quvshape\n"
                    "avatar = quvshape.addFrustum(quv.Matrix.perspective(" + decimal(frustum.fov) + "," +
                    decimal(frustum.ratio) + ",0.1," + decimal(frustum.far) +
                    ").getFrustum(), beginNear=False, color=" + colour + ", parent=client_root)\n";
            if (avatar)
                text += "avatar.setPosition([0.0, 0.15, 0.0])\n";
        }
    }
    if (!(machine.flags & QuvSharedBlockRecord::FLAG_OBSERVER_ROOT_VISIBLE))
        text += maskedHide(mask, "root");
    return text;
}

std::string ClusterObserverScript::build(const Machine& master, const std::vector<Machine>& clients,
                                         const Frustum& frustum)
{
    std::string text = "# coding: utf-8\n"
                       "import quv\n"
                       "nodes = []\n"
                       "root = quv.addGroup()\n"
                       "nodes.append(root.id)\n";
    text += figureBlock(master, frustum) + "nodes.append(client_root.id)\n";
    for (const Machine& client : clients)
        text += client.observer ? figureBlock(client, frustum) + "nodes.append(client_root.id)\n" : "nodes.append(-1)\n";
    text += "root.disable([quv.PICKING,quv.INTERSECTION,quv.SHADOW_CASTING])\n";
    return text;
}
