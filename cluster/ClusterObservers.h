#pragma once
// ClusterObservers: the master's side of its observer clients. Each client
// has a user of its own (observer clients only) and a figure node; the
// figures come from the observer script, run once, and move with the
// observers' view messages and, for the master's own figure, with view 0.
// Moves go through the bridge's current dispatcher, so on a master they
// reach every machine the script's cluster mask selects. Main thread only.

#include "cluster/QuvClusterClientMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ClusterObservers
{
public:
    // Forgets users, figures and the script run; every client {-1, -1}.
    void reset(std::size_t clientCount);

    // The user of client `index` (nothing for an unknown index).
    void setClientUser(unsigned index, int userId);
    // The user of the client whose bit (2 << index) equals the mask; -1 when none.
    int clientUser(std::uint64_t mask) const;
    // The figure node of client `index`; -1 when none.
    int clientFigure(unsigned index) const;
    // The root of all figures and the master's figure; -1 until the script ran.
    int root() const { return _root; }
    int masterFigure() const { return _masterFigure; }
    // Whether the observer script ran.
    bool created() const { return _created; }

    // Runs the observer script once, in a fresh dictionary holding only
    // "__builtins__", and takes the figures from its "nodes" when that is a
    // list of client count + 2 ints; a second call does nothing. Script
    // errors are printed and leave every figure at -1.
    void create(const std::string& text);
    // A view message of client `index`: its figure to the message's
    // position and rotation (commands 2 and 194); nothing without a figure.
    void applyClientView(unsigned index, const QuvClusterClientMessage& message) const;
    // A user-state message of client `index`: loaded into its user (the
    // payload is followed by its NUL, which the size counts); nothing without a user.
    void loadClientUserState(unsigned index, const char* payload, std::size_t payloadSize) const;
    // The master's figure to view 0's position and rotation; nothing without it.
    void moveMasterFigure() const;

    // Makes view 0 of the current context the "head" tracker of its main user.
    static void mainHeadFollowsView();

private:
    struct ClientEntry
    {
        int userId = -1;
        int figure = -1;
    };

    std::vector<ClientEntry> _clients;
    bool _created = false;
    int _root = -1;
    int _masterFigure = -1;
};
