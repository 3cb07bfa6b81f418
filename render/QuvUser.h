#pragma once
// QuvUser: a user of the world with its trackers (node kind 21, in the node table).
// Stand-in: only the name exists yet.

#include "scene/QuvNode.h"

#include <string>

class QuvUser : public QuvNode
{
public:
    explicit QuvUser(const std::string& name) : _name(name) {}
    // Node kind 21.
    int GetType() const override { return 21; }
    // The user's name.
    const std::string& GetName() const { return _name; }

private:
    std::string _name;
};
