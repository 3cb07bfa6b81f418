#pragma once
// ClusterObserverScript: the script text a master runs once to build the
// figures of its observers. Every figure hangs under one root group; each
// machine's figure is hidden on the machines of its mask (that machine and
// those synchronised with it), so no machine sees itself.

#include "cluster/QuvClusterClientInit.h"

#include <cstdint>
#include <string>
#include <vector>

class ClusterObserverScript
{
public:
    // The frustum figure's shape ("observer.frustum.*").
    struct Frustum
    {
        float fov = 10.0f;
        float ratio = 1.3f;
        float far = 5.0f;
    };

    // One machine: the mask that hides its figure, its shared-block flags
    // and how it shows itself.
    struct Machine
    {
        std::uint64_t mask = 0;
        std::uint32_t flags = 0;
        QuvClusterClientInfo info;
        bool observer = true; // false: a client that gets no figure
    };

    // The lines of one figure, each ending in a newline.
    static std::string figureBlock(const Machine& machine, const Frustum& frustum);
    // The whole text: the root, the master's figure, then one entry per
    // client in index order; its "nodes" list holds the root's id, the
    // master figure's id and each client's figure id (-1 without one).
    static std::string build(const Machine& master, const std::vector<Machine>& clients, const Frustum& frustum);
    // "( r , g , b )" from the colour bytes (red lowest), each byte / 255 as "%.4lf".
    static std::string colourText(std::uint32_t colour);
};
