#pragma once
// QuvUser: a user of the world with its trackers (node kind 21, in the node table).
// Stand-in: trackers and the user's scene part are not built yet; only the name exists.

#include "core/Linkable.h"
#include "scene/QuvNode.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

class QuvUser : public QuvNode
{
public:
    explicit QuvUser(const std::string& name) : _name(name) {}
    // Node kind 21.
    int GetType() const override { return 21; }
    // The user's name.
    const std::string& GetName() const { return _name; }
    // Appends a reference to every tracker of the user; none yet.
    void getTrackers(std::vector<osg::ref_ptr<quv::Linkable>>& /*trackers*/) const {}

private:
    std::string _name;
};
