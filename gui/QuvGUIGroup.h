#pragma once
// QuvGUIGroup: node kind 17, a widget made of whatever nodes the script puts
// under it; the whole group acts as one push button. A press of button 1 on
// any of its nodes takes focus and sends BUTTON_EVENT {"id", "button": 1};
// the next release of button 1, wherever the pointer is, gives focus up and
// sends {"id", "button": 0}. Other buttons and keys pass through to the script.
//
// Its content group is a passive matrix transform named "gui_group"; colours
// apply to the nodes under it as for any node (the part table stays empty).

#include "gui/QuvGUINode.h"

#include <osg/ref_ptr>

namespace quvosg {
class PassiveMatrixTransform;
} // namespace quvosg

class QuvGUIGroup : public QuvGUINode
{
public:
    // An empty group.
    QuvGUIGroup();

    // 17.
    int GetType() const override;
    // Adds the child under the group transform unless it is already there or
    // would close a loop ("** ERROR: Recursive subgraph detected, ...").
    void AddChildNode(osg::Node* child, const char* name) override;
    // Removes every occurrence of the child from the group transform.
    void RemoveChildNode(osg::Node* child) override;
    // Colours of the nodes under the group, as for any node.
    void SetColor(float r, float g, float b, const char* name, int mode, int flags) override;
    void GetColor(float* out, const char* name, int mode, int flags) override;
    void SetAlpha(float alpha, const char* name, int flags) override;
    float GetAlpha(const char* name, int flags) override;
    // Press of button 1: take focus with a button event; release of button 1
    // while focused: give it up with a button event; both consumed. Anything
    // else is not consumed.
    bool handleInput(QuvGUIInput& input) override;

    // The group transform (never null).
    osg::MatrixTransform* getGroupTransform() const;

protected:
    ~QuvGUIGroup() override;

private:
    osg::ref_ptr<quvosg::PassiveMatrixTransform> _groupTransform;
};
