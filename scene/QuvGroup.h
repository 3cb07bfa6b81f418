#pragma once
// QuvGroup: node kind 11, an empty node whose content is a plain osg::Group
// that other nodes are parented to, so that they follow its placement and
// its state. The group is also the node's model: the transform holds the
// group and the group holds the children.
//
// Made by Quv::AddGroup and by the splicing members Node_InsertGroupAbove and
// Node_InsertGroupBelow; it gets its id when the facade enters it.

#include "scene/QuvNode.h"

#include <osg/Group>

class QuvGroup : public QuvNode
{
public:
    // A group node with a new empty osg::Group as its model.
    QuvGroup();

    // 11.
    int GetType() const override;
    // A new unregistered group over a deep copy of the group (textures,
    // images, arrays, primitives, shapes and uniforms shared) without the
    // engine records of the source.
    QuvNode* Copy() override;
    // A new unregistered group sharing this group and its children.
    QuvNode* Clone() override;
    // Adds the child under the group, whatever the name; nothing when it is
    // the group or already under it; a child whose subgraph holds the group is
    // refused with "** ERROR: Recursive subgraph detected, cannot add node to parent".
    void AddChildNode(osg::Node* child, const char* name) override;
    // Removes every link from the group to the child.
    void RemoveChildNode(osg::Node* child) override;

    // The group (never null).
    osg::Group* getGroup() const { return _group.get(); }

protected:
    ~QuvGroup() override;

private:
    // A group node over an existing group, which becomes its model.
    explicit QuvGroup(osg::Group* group);

    osg::ref_ptr<osg::Group> _group;
};
