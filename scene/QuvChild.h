#pragma once
// QuvChild: node kind 0, the node of a loaded model and of every sub-node
// handle. A handle stands for a named part of a model (a group, transform,
// geode or light source) so that the part can be moved, hidden and linked
// like any node. Two forms:
// - wrapping (flags 0): the handle's model is the named node itself; the
//   handle's transform takes its place in each of its parents and holds it;
// - replacing (flag value 1): the handle's transform takes the named node's
//   place, its children, its properties and, for a transform, its local
//   matrix; the handle's model is its own transform and the named node drops
//   out of the graph.
// A wrapping handle's transform is named "QuvaneChild:" followed by the
// sub-node's name (the facade names it), which is how later requests find the
// handle again; a replacing handle's transform carries the plain name.

#include "scene/QuvNode.h"

class QuvChild : public QuvNode
{
public:
    // Marks the transforms of wrapping handles.
    static constexpr const char* HANDLE_PREFIX = "QuvaneChild:";

    // A model node with its own new transform and no model yet.
    QuvChild();
    // A node over the existing transform, which becomes its transform.
    explicit QuvChild(QuvTransform* transform);

    // Stores the file name and makes it the node's object name too.
    void SetFilename(const char* fileName) override;
    // 0.
    int GetType() const override;
    // A new unregistered model node over a deep copy of the model (textures,
    // images, arrays, primitives, shapes and uniforms shared) without the
    // engine records of the source; null never.
    QuvNode* Copy() override;
    // A new unregistered model node sharing the model.
    QuvNode* Clone() override;
    // A new handle for the named sub-node of the model (flag value 1: the
    // replacing form), spliced into the graph; null, with nothing changed,
    // when no sub-node below the model carries the name, and for the model
    // itself. The replacing form on a node that is not an osg::Group,
    // osg::MatrixTransform, osg::PositionAttitudeTransform or QuvTransform logs
    // "** ERROR: Cannot replace child ('<name>' does not refer to a group or
    // transform node)" and gives null. In the wrapping form a light source
    // with a light gives the light handler's QuvLight for it (kind 15, the
    // same object on every request). The result carries no reference.
    QuvNode* GetChild(const char* name, int flags) override;

protected:
    ~QuvChild() override;

    // Gives the target this node's content: a deep copy (copy true) or the
    // shared model; a replacing handle hands over its transform's children.
    void shareContentWith(QuvChild& target, bool copy) const;

private:
    // Step 1 of the wrapping form: a handle transform left in the model
    // without its node is wrapped again; null when there is none.
    QuvNode* rewrapHandle(const std::string& name);
    // The replacing form over the found node; null after the error line when
    // its class cannot be replaced.
    QuvNode* replacingHandle(osg::Node& found, const std::string& name);
};
