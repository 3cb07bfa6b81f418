#pragma once
// QuvUser: a node that stands for a tracked person (node kind 21, in the node
// table): a chain of named transforms ("origin", below it "head" and any
// further names), each driven by a tracker. The user's model, the part
// placed into scenes below its node transform, is the "origin" transform;
// models added under a named transform follow that body part. Every context
// has a main user. Once a frame every user refreshes its transforms from
// its trackers and, with a cluster handler installed, sends its state record.

#include "core/Linkable.h"
#include "render/QuvUserData.h"
#include "scene/QuvNode.h"

#include <osg/ref_ptr>

#include <memory>
#include <string>
#include <vector>

class QuvUser : public QuvNode
{
public:
    // Object name "User", trackers "origin" and "head" (in that order, so
    // "head" hangs below "origin"); joins the set of all users.
    explicit QuvUser(const std::string& name, unsigned flags = 0);

    // 21.
    int GetType() const override { return 21; }
    // A non-empty name makes its transform first; then the child goes below
    // the transform of that name (or below the node transform for none).
    void AddChildNode(osg::Node* child, const char* name) override;

    // The user's name.
    const std::string& GetName() const { return _data->getName(); }
    // The user's record: trackers, data blocks and state.
    QuvUserData& getUserData() { return *_data; }
    // Appends a reference to every tracker, in name order.
    void getTrackers(std::vector<osg::ref_ptr<quv::Linkable>>& trackers) const;

    // Every user, in address order, updates its trackers; with a cluster
    // handler installed each then hands its state record to sendUserState.
    static void updateAll();

protected:
    // Leaves the set of all users, then releases the record.
    ~QuvUser() override;

private:
    std::unique_ptr<QuvUserData> _data;
};
